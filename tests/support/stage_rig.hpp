// A stage over a new song, with a window that only takes notes, and a mouse to work it with.
//
// The view starts at zoom 0: a beat of 192 ticks is 80 pixels wide, a row 16 pixels high, tick 0 lies at
// x = 200, and the group's rows (pitches 90 down to 30) run from y = 100 to y = 1076.
#pragma once

#include "playback/midi_out_player.hpp"
#include "playback/midi_out_server.hpp"
#include "stage/row_bounds.hpp"
#include "stage/stage.hpp"
#include "support/engine.hpp"
#include "support/recording_driver.hpp"
#include "support/singleton.hpp"
#include "support/song.hpp"

#include <godot_cpp/classes/system_font.hpp>

#include <limits>
#include <tuple>

namespace wh::test {

struct NotingWindow final : StageWindow {
    using TextEntry = std::tuple<TempLineEditKind, EntityId, float, float, std::string>;

    const Theme& theme() const override { return look; }
    std::optional<int32_t> wheel_hovered_pitch_class() const override { return wheel_hover; }
    EntityId edited_pitch_guide_change() const override { return edited_change; }
    void request_redraw() override { ++redraws; }
    float page_tabs_top() const override { return tabs_top; }
    void open_text_entry(TempLineEditKind kind, EntityId id, const godot::Rect2& slot,
                         const godot::String& text) override {
        text_entries.emplace_back(kind, id, slot.position.x, slot.position.y, host::to_utf8(text));
    }

    Theme look;
    std::optional<int32_t> wheel_hover;
    EntityId edited_change = 0;
    int redraws = 0;
    float tabs_top = std::numeric_limits<float>::infinity();
    std::vector<TextEntry> text_entries;
};

struct StageRig : Song {
    static constexpr float tick_zero_x = 200;
    static constexpr float rows_top = 100;
    static constexpr float rows_bottom = 1076;

    StageRig() {
        player->server = midi_out_server;
        godot::Ref<godot::SystemFont> font;
        font.instantiate();
        window.look.font = font;
        PanZoom_window_size_set({rect.size.x, rect.size.y});
        PanZoom_view_matrix_translation_set({tick_zero_x, rows_top});
        stage_init_defaults(stage);
        // As the extension tells them, so that the stage sees the edits as it does in the editor.
        hooks().my_gui_on_edit_applied = note_row_bounds_notice_edit;
    }
    ~StageRig() { hooks().my_gui_on_edit_applied = std::function<void(const EditRecord&)>(); }

    static float x_of(int64_t song_pos) { return tick_zero_x + static_cast<float>(song_pos) * 80 / 192; }

    /// In the middle of the pitch's row.
    static godot::Vector2 at(int64_t song_pos, int64_t pitch) {
        return {x_of(song_pos), rows_top + static_cast<float>(90 - pitch) * 16 + 8};
    }

    /// In the group's first lane, just high enough for the value.
    static godot::Vector2 in_lane(int64_t song_pos, int64_t value) {
        return {x_of(song_pos), rows_bottom + 152 - (static_cast<float>(value) + 0.1f) * 144 / 127};
    }

    /// The top of a tag row's slot.
    float slot_y(TagRow row) const {
        return 4 + static_cast<float>(static_cast<int>(row) - 1) * (window.look.font->get_height(15) + 6);
    }
    godot::Vector2 in_row(int64_t song_pos, TagRow row) const { return {x_of(song_pos), slot_y(row) + 4}; }

    void send(GuiInput input) {
        input.ctrl = held.ctrl;
        input.shift = held.shift;
        input.alt = held.alt;
        stage_handle_input(stage, window, input, pointer, rect);
    }

    void move(godot::Vector2 to) {
        const godot::Vector2 from = std::exchange(pointer, to);
        send({.type = GuiInputType::Motion, .relative = to - from});
    }

    // Like the real window, these hold a long undo group open from the press to the release.
    void press(godot::MouseButton button = godot::MOUSE_BUTTON_LEFT, bool double_click = false) {
        long_undo_group_begin();
        send({.type = GuiInputType::Press, .button = button, .double_click = double_click});
    }
    void release(godot::MouseButton button = godot::MOUSE_BUTTON_LEFT) {
        send({.type = GuiInputType::Release, .button = button});
        long_undo_group_end();
    }

    void click(godot::Vector2 where, bool double_click = false) {
        move(where);
        press(godot::MOUSE_BUTTON_LEFT, double_click);
        release();
    }

    /// Presses and moves in four even steps, but does not release.
    void pull(godot::Vector2 from, godot::Vector2 to, godot::MouseButton button = godot::MOUSE_BUTTON_LEFT) {
        move(from);
        press(button);
        for (const float share : {0.25f, 0.5f, 0.75f, 1.0f}) {
            move(from.lerp(to, share));
        }
    }

    void drag(godot::Vector2 from, godot::Vector2 to, godot::MouseButton button = godot::MOUSE_BUTTON_LEFT) {
        pull(from, to, button);
        release(button);
    }

    void wheel(godot::MouseButton direction) {
        send({.type = GuiInputType::Press, .button = direction, .factor = 1});
    }

    void draw() {
        gui_batch_begin_pass(batch);
        stage_draw(stage, window, rect, batch,
                   gui_canvas_item_acquire_clipped(batch, engine.canvas().root(), rect));
    }

    RecordingDriver device;
    TestEngine engine;
    Singleton<MIDIOutServer> server{midi_out_server};
    Singleton<MIDIOutPlayer> player{midi_out_player};
    NotingWindow window;
    Stage stage;
    DrawBatch batch;
    godot::Rect2 rect{50, 30, 1920, 1400};
    godot::Vector2 pointer;
    GuiInput held; ///< its modifiers go with every input
};

} // namespace wh::test
