/*
 * Drives the editor with a long pseudo-random run of presses, drags, wheel turns, commands, typed
 * values and MIDI, then checks that the song is still sound. any_action picks the kind of input
 * and the other helpers fill in the details. They all draw from one generator, so adding or
 * dropping a single draw changes what the later actions do. Undoing the counted edits must bring
 * the history back to its start.
 */
#include "support/editor_test.hpp"
#include "support/sound_song.hpp"

#include <random>

using namespace godot;

namespace wh::test {
namespace {

/// Someone who presses, drags and types without looking, though mostly where there is something to press.
class RandomUse : public EditorTest {
protected:
    size_t below(size_t limit) { return random_() % limit; }

    // One point in three falls on the stage, the others on a clickable widget, of which there must
    // be at least one. Offsets run from 0 to 99 hundredths, so a point stays short of the right
    // and bottom edges: a draw of 50 on a width of 200 gives 100.
    Vector2 any_point() {
        const auto widgets = nodes([](const GuiNode& node) { return node.clickable; });
        const Rect2 rect = below(3) == 0 ? custom_rect(0) : widgets[below(widgets.size())]->rect;
        return rect.position +
               rect.size * Vector2(static_cast<float>(below(100)), static_cast<float>(below(100))) / 100;
    }

    MouseButton any_button() {
        constexpr MouseButton buttons[] = {MOUSE_BUTTON_LEFT, MOUSE_BUTTON_LEFT, MOUSE_BUTTON_LEFT,
                                           MOUSE_BUTTON_RIGHT, MOUSE_BUTTON_MIDDLE};
        return buttons[below(std::size(buttons))];
    }

    void any_command() {
        // Gives -1 up to command_count, so values on both sides of 0 to command_count - 1 are
        // tried too.
        const auto command = static_cast<int32_t>(below(command_count + 2)) - 1;
        if (command != WH_Command_File_New || below(10) == 0) {
            window().exe_command(command);
        }
    }

    void any_gesture() {
        const MouseButton button = any_button();
        input().move(any_point());
        input().press(button, below(8) == 0);
        for (size_t motions = below(5); motions > 0; --motions) {
            below(12) == 0 ? any_command() : input().move(any_point());
        }
        // One gesture in thirty ends without the button's release.
        below(30) == 0 ? input().forget_held() : input().release(button);
    }

    void any_action() {
        // A dialog is answered, now and then twice before it has hidden.
        if (AcceptDialog* shown = dialog(); shown && below(3) == 0) {
            for (size_t answers = below(4) == 0 ? 2 : 1; answers > 0; --answers) {
                host::answer_dialog(*shown, below(2));
            }
            return;
        }
        constexpr int64_t modifiers[] = {0, 0, 0, KEY_MASK_SHIFT, KEY_MASK_CTRL, KEY_MASK_ALT};
        input().set_modifiers(modifiers[below(std::size(modifiers))]);
        switch (below(12)) {
        case 0:
        case 1:
            return any_command();
        case 2:
            return input().wheel(below(2) ? MOUSE_BUTTON_WHEEL_UP : MOUSE_BUTTON_WHEEL_DOWN);
        case 3:
            return enter(below(2) ? "3/8" : "77");
        case 4:
            // In MIDI a note-on with velocity 0 counts as a note-off, so about half of these end a
            // note.
            return midi({0x90, static_cast<uint8_t>(60 + below(3)), static_cast<uint8_t>(below(2) * 90)});
        default:
            return any_gesture();
        }
    }

private:
    std::mt19937 random_{2026};
};

TEST_F(RandomUse, LeavesASoundSongAndAHistoryThatCanBeUndone) {
    for (int action = 0; action < 2000; ++action) {
        any_action();
        frames();
    }
    runtime().window_focus_changed(false);
    frames();
    expect_sound_song();
    for (int32_t steps = debug_edits_count(); steps > 0; --steps) {
        undo();
    }
    EXPECT_EQ(debug_undo_stack_cursor(), 0);
    expect_sound_song();
    // A command in mid-drag may take away what is being dragged, which is reported.
    log.clear();
}

} // namespace
} // namespace wh::test
