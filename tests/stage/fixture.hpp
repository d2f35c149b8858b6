// What the stage's tests share.
#pragma once

#include "support/one_step.hpp"
#include "support/stage_rig.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace wh::test {

using godot::MOUSE_BUTTON_MIDDLE;
using godot::MOUSE_BUTTON_RIGHT;
using godot::MOUSE_BUTTON_WHEEL_DOWN;
using godot::MOUSE_BUTTON_WHEEL_UP;
using godot::Vector2;
using testing::ElementsAre;
using testing::IsEmpty;

/// Position, pitch and length.
using NoteShape = std::array<int64_t, 3>;

struct StageTest : testing::Test, StageRig {
    // Makes each stage test check as well that nothing was reported, so a test that provokes an
    // error must take it out before it ends. The rig is a base class and still exists while this
    // body runs.
    ~StageTest() override {
        EXPECT_THAT(errors.take(), IsEmpty());
        EXPECT_THAT(engine.log.errors(), IsEmpty());
    }

    void drag_as_one_step(Vector2 from, Vector2 to, godot::MouseButton button = godot::MOUSE_BUTTON_LEFT) {
        as_one_step([&] { drag(from, to, button); });
    }

    std::vector<NoteShape> notes() const {
        std::vector<NoteShape> shapes;
        for (const Note& note : row().notes) {
            shapes.push_back({note.song_pos, note.pitch, note.length});
        }
        return shapes;
    }

    /// The note-ons and note-offs sent since the last call.
    Messages keys_sent() {
        // Other kinds of message are taken from the device too and then dropped; a test that needs
        // them has to read the device itself.
        Messages messages = device.take();
        std::erase_if(messages, [](const std::string& message) { return !message.starts_with("o"); });
        return messages;
    }

    // Dereferenced without a check, so the page must exist.
    Page& editing_page() const { return *find_page(page); }
    // The lane must have a row on the rig's page, for the same reason.
    ControlChangeGraphContents& lane_row(EntityId lane) const {
        return *find_control_change_graph_contents(lane, page);
    }
    EntityId add_tempo(int64_t song_pos, float bpm = 90) const {
        return page_create_tempo_change(editing_page(), song_pos, bpm);
    }

    /// A second group under the first, with an instrument of its own.
    static StageGroup& add_group() {
        const EntityId added = add_stage_group();
        add_instrument_to_group(added, true);
        // Looked up after the last edit, so the reference does not date from before the instrument
        // was added.
        return *find_stage_group(added);
    }
};

inline Vector2 translation() {
    const Vec2 stored = PanZoom_view_matrix_translation_get();
    return {stored.x, stored.y};
}

} // namespace wh::test
