/*
 * Feeds keys, pointer moves, buttons and MIDI bytes to the engine and checks which control gets
 * them, in what order and in whose coordinates. Spies and signal handlers write to one shared
 * journal, and noted() empties it, so an expectation sees only what came since the call before.
 * The fixture's menu and text field report to the same spy, which makes the order between raw
 * events and their effects visible. engine.input() sends single steps, while click, drag and key
 * put whole gestures together.
 */
#include "spy.hpp"

#include <godot_cpp/classes/input.hpp>
#include <godot_cpp/classes/input_event_midi.hpp>
#include <godot_cpp/classes/line_edit.hpp>
#include <godot_cpp/classes/menu_bar.hpp>
#include <godot_cpp/classes/popup_menu.hpp>
#include <godot_cpp/classes/shortcut.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

using namespace godot;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;

namespace {

class Input : public SceneTest {
protected:
    /// A bar at (0, 400) with the menu "Edit": Undo (15, Ctrl+Z), a separator, Cut (disabled), More > Deep
    /// (7).
    PopupMenu* edit_menu(Spy* listener) {
        MenuBar* bar = engine.add<MenuBar>();
        bar->set_position({0, 400});
        PopupMenu* menu = engine.add<PopupMenu>(bar);
        // Made without a parent, as add_submenu_node_item puts it under the menu. From then on the
        // menu owns it, and clear(true) frees it with the items.
        PopupMenu* more = memnew(PopupMenu);
        menu->set_name("Edit");
        menu->add_item("Undo", 15);
        menu->add_separator();
        menu->add_item("Cut");
        menu->add_submenu_node_item("More", more);
        more->add_radio_check_item("Deep", 7);
        // Shortcuts go by index, not id, and the separator counts: Undo is 0 here though its id is
        // 15, and Cut is 2.
        menu->set_item_shortcut(0, control_and(KEY_Z));
        menu->set_item_shortcut(2, control_and(KEY_X));
        menu->set_item_disabled(2, true);
        // id_pressed carries the id of the item, so Undo is noted as "A 15" and Deep, through the
        // submenu's own signal, as "A 7".
        menu->connect("id_pressed", callable_mp(listener, &Spy::hear));
        more->connect("id_pressed", callable_mp(listener, &Spy::hear));
        engine.frames();
        return menu;
    }

    // The shortcut holds one key event with Ctrl alone. Modifiers have to match exactly, so
    // Ctrl+Shift+Z does not set off Ctrl+Z.
    static Ref<Shortcut> control_and(Key code) {
        Ref<InputEventKey> key;
        key.instantiate();
        key->set_keycode(code);
        key->set_ctrl_pressed(true);
        Array events;
        events.push_back(key);
        Ref<Shortcut> shortcut;
        shortcut.instantiate();
        shortcut->set_events(events);
        return shortcut;
    }

    // Submitting is noted as the text and editing as true or false, for example "A old" and then
    // "A false".
    LineEdit* field(Spy* listener) {
        LineEdit* edit = engine.add<LineEdit>(listener);
        edit->connect("text_submitted", callable_mp(listener, &Spy::hear));
        edit->connect("editing_toggled", callable_mp(listener, &Spy::hear));
        return edit;
    }
};

TEST_F(Input, PassesAKeyAlongUntilItIsHandled) {
    Spy* a = spy("A");
    a->noted_stages = "window input gui unhandled";
    a->grab_focus();
    edit_menu(a);
    engine.root().connect("window_input", callable_mp(a, &Spy::hear_window));

    // Ctrl+X belongs to Cut, but a disabled item takes no shortcut, so the key runs through all
    // four stages.
    engine.key("Ctrl+X");
    EXPECT_THAT(noted(),
                ElementsAre("A window Ctrl+X", "A input Ctrl+X", "A gui Ctrl+X", "A unhandled Ctrl+X"));
    a->noted_stages = "gui unhandled";
    engine.key("Ctrl+Z");
    // Undo's shortcut comes between gui and unhandled: the focused control sees the key first, and
    // the menu then keeps it from the last stage.
    EXPECT_THAT(noted(), ElementsAre("A gui Ctrl+Z", "A 15"));
    engine.key("Ctrl+Shift+Z");
    EXPECT_THAT(noted(), ElementsAre("A gui Ctrl+Shift+Z", "A unhandled Ctrl+Shift+Z"));
    // A key handled in the gui stage never gets as far as the menu, so there is no "A 15".
    a->handling_stage = "gui";
    engine.key("Ctrl+Z");
    EXPECT_THAT(noted(), ElementsAre("A gui Ctrl+Z"));
    // The input stage comes before gui but is not among the noted stages, so the journal stays
    // empty.
    a->handling_stage = "input";
    engine.key("Ctrl+Z");
    EXPECT_THAT(noted(), IsEmpty());
}

TEST_F(Input, GivesTheReleaseToTheControlThatGotThePress) {
    Spy* a = spy("A", {10, 10, 100, 100});
    spy("B", {200, 10, 100, 100});
    engine.drag({15, 20}, {210, 20});
    // Positions are local to the control that took the press. A starts at (10, 10), so (210, 20)
    // becomes (200, 10), outside A and over B.
    EXPECT_THAT(noted(), ElementsAre("A gui press (5, 10)", "A gui release (200, 10)"));
    EXPECT_TRUE(a->has_focus());
    EXPECT_TRUE(a->get_local_mouse_position() == Vector2(200, 10));

    engine.input().press(MOUSE_BUTTON_RIGHT);
    // The window loses the focus while the button is down, and B must still get exactly one
    // release.
    engine.runtime().window_focus_changed(false);
    engine.input().release(MOUSE_BUTTON_RIGHT);
    EXPECT_THAT(noted(), ElementsAre("B gui press (10, 10)", "B gui release (10, 10)"));
    EXPECT_TRUE(a->has_focus()) << "only the left button moves the focus";
}

TEST_F(Input, AccumulatesAFramesInputAsTheEngineDoesUnlessToldNotTo) {
    Spy* a = spy("A", {10, 10, 400, 100});
    a->noted_stages = "window gui";
    a->notes_pointer = true;
    engine.root().connect("window_input", callable_mp(a, &Spy::hear_window));
    engine.input().move({20, 20});
    // Inside the fixture a plain Input means the test class, so the engine's singleton needs its
    // full name.
    godot::Input::get_singleton()->set_use_accumulated_input(true);
    engine.frames();
    // Throws away what the move above noted, so that the next expectations start from the pointer
    // at (20, 20).
    noted();

    engine.input().press(MOUSE_BUTTON_LEFT);
    engine.input().move({120, 20});
    engine.input().move({270, 30});
    engine.input().release(MOUSE_BUTTON_LEFT);
    EXPECT_THAT(noted(), IsEmpty()) << "the events wait for the frame";
    engine.frames();
    // The two moves become one motion by (250, 10): 100 + 150 across and 0 + 10 down. The pointer
    // itself moves at once, so even the press, which happened at (20, 20), already finds it at the
    // end, (270, 30), or (260, 20) within A.
    EXPECT_THAT(noted(), ElementsAre("A window press (20, 20) pointer (260, 20)",
                                     "A gui press (10, 10) pointer (260, 20)",
                                     "A window motion (270, 30) by (250, 10) pointer (260, 20)",
                                     "A gui motion (260, 20) by (250, 10) pointer (260, 20)",
                                     "A window release (270, 30) pointer (260, 20)",
                                     "A gui release (260, 20) pointer (260, 20)"));

    godot::Input::get_singleton()->set_use_accumulated_input(false);
    engine.input().press(MOUSE_BUTTON_LEFT);
    engine.input().move({30, 20});
    engine.input().move({40, 20});
    // Without accumulation each event arrives at once, with the pointer where that event put it.
    // The first motion is counted from the last place: 30 - 270 = -240 and 20 - 30 = -10.
    EXPECT_THAT(noted(), ElementsAre("A window press (270, 30) pointer (260, 20)",
                                     "A gui press (260, 20) pointer (260, 20)",
                                     "A window motion (30, 20) by (-240, -10) pointer (20, 10)",
                                     "A gui motion (20, 10) by (-240, -10) pointer (20, 10)",
                                     "A window motion (40, 20) by (10, 0) pointer (30, 10)",
                                     "A gui motion (30, 10) by (10, 0) pointer (30, 10)"));
}

TEST_F(Input, FollowsTheMouseFilter) {
    Spy* child = spy("Child", {10, 10, 50, 50}, spy("Parent"));
    const auto press_with = [&](Control::MouseFilter filter) {
        child->set_mouse_filter(filter);
        // The point (20, 20) is (10, 10) within Child and (20, 20) within Parent, so the noted
        // position also tells whose coordinates were used.
        engine.input().move({20, 20});
        engine.input().press(MOUSE_BUTTON_LEFT);
        return noted();
    };
    EXPECT_THAT(press_with(Control::MOUSE_FILTER_STOP), ElementsAre("Child gui press (10, 10)"));
    EXPECT_THAT(press_with(Control::MOUSE_FILTER_PASS),
                ElementsAre("Child gui press (10, 10)", "Parent gui press (20, 20)"));
    EXPECT_THAT(press_with(Control::MOUSE_FILTER_IGNORE), ElementsAre("Parent gui press (20, 20)"));
}

TEST_F(Input, ShowsTheHoveredControlsCursorAndTooltipUntilItIsGone) {
    Spy* a = spy("A");
    a->set_tooltip_text("Pan");
    a->set_default_cursor_shape(Control::CURSOR_DRAG);
    engine.click({5, 5});
    engine.frames();
    EXPECT_EQ(engine.shown().tooltip, "Pan");
    EXPECT_EQ(engine.shown().cursor, Control::CURSOR_DRAG);

    engine.input().press(MOUSE_BUTTON_LEFT);
    // The control goes while it is hovered, focused and holding the press. The release then has no
    // one to go to, and tooltip, cursor and focus must all fall back instead of pointing at the
    // deleted control.
    memdelete(a);
    engine.input().release(MOUSE_BUTTON_LEFT);
    engine.frames();
    EXPECT_EQ(engine.shown().tooltip, "");
    EXPECT_EQ(engine.shown().cursor, Control::CURSOR_ARROW);
    EXPECT_EQ(engine.root().gui_get_focus_owner(), nullptr);
}

TEST_F(Input, DecodesMidiMessages) {
    // Static because the handler has to be a plain function: a lambda without captures, turned
    // into a pointer by the plus sign, can reach nothing local but statics.
    static Ref<InputEventMIDI> last;
    engine.root().connect("window_input",
                          callable_mp_static(+[](const Ref<InputEvent>& event) { last = event; }));
    // The high half of the first byte is the kind of message and the low half the channel: 0x93 is
    // a note on, channel 3.
    engine.midi({0x93, 60, 100});
    EXPECT_THAT(std::tuple(last->get_message(), last->get_channel(), last->get_pitch(), last->get_velocity()),
                FieldsAre(MIDI_MESSAGE_NOTE_ON, 3, 60, 100));
    engine.midi({0xB0, 64, 127});
    EXPECT_THAT(std::tuple(last->get_controller_number(), last->get_controller_value()), FieldsAre(64, 127));
    // A pitch bend has 14 bits, the low seven first: 1 + 0x40 * 128 = 8193.
    engine.midi({0xE0, 1, 0x40});
    // A note on needs a velocity too. This one is cut short and makes no event, so the last event
    // is still the pitch bend.
    engine.midi({0x90, 60});
    EXPECT_THAT(std::tuple(last->get_message(), last->get_pitch()), FieldsAre(MIDI_MESSAGE_PITCH_BEND, 8193));
    // The static would otherwise hold the event past the end of the test.
    last.unref();
}

TEST_F(Input, ALineEditSignalsTheStartAndEndOfEditing) {
    LineEdit* edit = field(spy("A"));
    edit->set_text("old");
    edit->grab_focus();
    EXPECT_THAT(noted(), ElementsAre("A true"));
    engine.key("Enter");
    // Enter submits the text before it ends the editing. The field keeps the focus, so the next
    // Enter can start the editing again.
    EXPECT_THAT(noted(), ElementsAre("A old", "A false"));
    EXPECT_TRUE(edit->has_focus());

    engine.key("Enter");
    engine.key("Escape");
    engine.click({5, 5});
    edit->release_focus();
    // Enter starts, Escape ends, the click starts and losing the focus ends. None of these submits
    // the text.
    EXPECT_THAT(noted(), ElementsAre("A true", "A false", "A true", "A false"));
}

TEST_F(Input, ALineEditKeepsTheKeysThatItTakes) {
    Spy* a = spy("A");
    a->noted_stages = "gui unhandled";
    edit_menu(a);
    LineEdit* edit = field(a);
    edit->set_text("120");
    edit->grab_focus();
    edit->select_all();
    noted();

    // The typing replaces the selected "120". Backspace drops the "!", Left and O make "minor",
    // and Backspace at the start does nothing. Shift+Right then selects the F for Shift+C to
    // replace.
    engine.type("F♯ minr!");
    for (const char* key :
         {"Backspace", "Left", "O", "Home", "Backspace", "Shift+Right", "Shift+C", "Ctrl+Z", "Ctrl+S"}) {
        engine.key(key);
    }
    EXPECT_EQ(host::to_utf8(edit->get_text()), "C♯ minor");
    // The field keeps Ctrl+Z, so the menu's Undo stays silent and the text is unchanged. Ctrl+S
    // means nothing to it and goes on to the unhandled stage.
    EXPECT_THAT(noted(), ElementsAre("A unhandled Ctrl+S"));
}

TEST_F(Input, AMenuNumbersItsItems) {
    PopupMenu* menu = edit_menu(spy("A"));
    // A separator has the id -1. Cut was added without an id and got its index, 2.
    EXPECT_EQ(menu->get_item_id(1), -1);
    EXPECT_EQ(menu->get_item_id(2), 2);
    EXPECT_EQ(menu->get_item_index(15), 0);
    EXPECT_EQ(menu->get_item_index(99), -1);
    menu->clear(true);
    EXPECT_EQ(menu->get_child_count(), 0);
}

TEST_F(Input, AnOpenMenuTakesTheKeysAndSkipsWhatCannotBeChosen) {
    Spy* a = spy("A");
    a->grab_focus();
    PopupMenu* menu = edit_menu(a);
    menu->popup_on_parent(Rect2i(50, 50, 0, 0));
    // Ctrl+Z does not reach Undo while the menu is open. The first Down picks Undo, the second
    // passes over the separator and the disabled Cut to More, Right opens the submenu on Deep and
    // Enter chooses it.
    for (const char* key : {"Ctrl+Z", "Down", "Down", "Right", "Enter"}) {
        engine.key(key);
    }
    EXPECT_THAT(noted(), ElementsAre("A 7"));
    EXPECT_FALSE(menu->is_visible());
}

TEST_F(Input, AMenuIsWorkedWithThePointer) {
    PopupMenu* menu = edit_menu(spy("A"));
    engine.click({5, 405});
    ASSERT_TRUE(menu->is_visible());
    const Vector2 corner = menu->get_position();
    // Six tenths of the way down lies Cut, the third of four rows. Pressing a disabled item leaves
    // the menu open, so the next click can still choose Undo.
    engine.click(corner + Vector2(5, static_cast<float>(menu->get_size().y) * 0.6f));
    EXPECT_THAT(noted(), IsEmpty()) << "the item is disabled";
    engine.click(corner + Vector2(5, 5));
    EXPECT_THAT(noted(), ElementsAre("A 15"));

    engine.click({5, 405});
    engine.click({300, 300});
    EXPECT_FALSE(menu->is_visible());
}

TEST_F(Input, AMenuTallerThanTheWindowStaysInsideItAndScrollsToItsLastItem) {
    constexpr int32_t count = 200;
    PopupMenu* menu = engine.add<PopupMenu>();
    for (int32_t id = 0; id < count; ++id) {
        menu->add_item("Preset " + String::num_int64(id), id);
    }
    menu->connect("id_pressed", callable_mp(spy("A"), &Spy::hear));
    const Vector2 window(engine.root().get_size());
    // Asked for afresh at each use, because the menu decides its place and size only when it pops
    // up.
    const auto menu_rect = [&] { return Rect2(Vector2(menu->get_position()), Vector2(menu->get_size())); };
    const auto inside_window = [&] {
        const Rect2 rect = menu_rect();
        return rect.position.x >= 0 && rect.position.y >= 0 && rect.get_end().x <= window.x &&
               rect.get_end().y <= window.y;
    };
    // Five pixels above the lower edge, inside the lowest row in view. Which item that is depends
    // on the scrolling.
    const auto last_row = [&] { return menu_rect().get_end() - Vector2(menu_rect().size.x / 2, 5); };

    menu->popup(Rect2i(50, 500, 0, 0));
    ASSERT_TRUE(inside_window());
    // The wheel scrolls what lies under the pointer, so the pointer has to be over the menu first.
    engine.input().move(last_row());
    for (int step = 0; step < count; ++step) {
        engine.input().wheel(MOUSE_BUTTON_WHEEL_DOWN);
    }
    engine.click(last_row());
    EXPECT_THAT(noted(), ElementsAre("A 199"));

    engine.input().move(window - Vector2(2, 2));
    menu->popup(Rect2i(50, 500, 0, 0));
    // The first Down picks item 0, so the 200th picks item 199.
    for (int step = 0; step < count; ++step) {
        engine.key("Down");
    }
    engine.key("Enter");
    EXPECT_THAT(noted(), ElementsAre("A 199")) << "the keys scroll it too";
    EXPECT_TRUE(inside_window());
}

TEST_F(Input, AMenuThatOpensOnAPressDoesNotStealTheRelease) {
    PopupMenu* menu = edit_menu(spy("A"));
    engine.input().move({50, 50});
    engine.input().press(MOUSE_BUTTON_LEFT);
    // The menu opens under the pointer while A holds the press. The release still belongs to A: it
    // must neither choose the item beneath it nor close the menu.
    menu->popup_on_parent(Rect2i(45, 45, 0, 0));
    engine.input().release(MOUSE_BUTTON_LEFT);
    EXPECT_THAT(noted(), ElementsAre("A gui press (50, 50)", "A gui release (50, 50)"));
    EXPECT_TRUE(menu->is_visible());
}

} // namespace
