// Checks of what the stage keeps between inputs and frames against the same worked out afresh: the hover,
// and the picture as a whole. Each adds a test failure that says what differs, and changes nothing that the
// song or the next frame would see.
#pragma once

#include "stage/hit_test.hpp"
#include "stage/row_bounds.hpp"
#include "support/stage_rig.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace wh::test {

/// Between gestures, the hover is what a hit test finds where the pointer last was, in the view and the song
/// as they are now. While a button is held the gesture owns the hover, and it is not checked.
inline void expect_fresh_hover(const Stage& stage, const StageWindow& window,
                               const godot::Rect2& stage_rect) {
    if (stage.pressing || !stage.hover_basis) {
        return;
    }
    Stage fresh = stage;
    stage_hit_test(fresh, window, stage.hover_basis->pointer, stage_rect);
    const auto& kept_hover = static_cast<const StageHover&>(stage);
    const auto& fresh_hover = static_cast<const StageHover&>(fresh);
    EXPECT_TRUE(kept_hover == fresh_hover)
        << "the hover is stale: kept position " << kept_hover.cursor_song_pos << " pitch "
        << kept_hover.hover_pitch << " hit " << static_cast<int>(kept_hover.hit_kind) << ", afresh position "
        << fresh_hover.cursor_song_pos << " pitch " << fresh_hover.hover_pitch << " hit "
        << static_cast<int>(fresh_hover.hit_kind);
    EXPECT_EQ(stage.hovered_notes, fresh.hovered_notes) << "the hovered notes are stale";
    EXPECT_EQ(stage.hovered_points, fresh.hovered_points) << "the hovered points are stale";
    EXPECT_EQ(stage.hovered_tags, fresh.hovered_tags) << "the hovered tags are stale";
    EXPECT_EQ(stage.hovered_velocity_notes, fresh.hovered_velocity_notes)
        << "the hovered velocities are stale";
}

inline void expect_fresh_hover(const StageRig& rig) {
    expect_fresh_hover(rig.stage, rig.window, rig.rect);
}

/// Drops whatever the stage and the row bounds keep between frames, so that the next step and the next draw
/// work it all out from the song. Between gestures the hover is worked out again where the pointer was.
inline void drop_kept_stage_state(Stage& stage, const StageWindow& window, const godot::Rect2& stage_rect) {
    constexpr uint64_t never_counted = std::numeric_limits<uint64_t>::max();
    stage.lit_notes.clear();
    stage.lit_notes_change_count = never_counted;
    stage.lit_keys.clear();
    stage.lit_keys_change_count = never_counted;
    std::ranges::fill(stage.note_cells, 0);
    note_row_bounds_forget();
    if (!stage.pressing && stage.hover_basis) {
        stage_hit_test(stage, window, stage.hover_basis->pointer, stage_rect);
    }
}

/// The triangles of the rig's stage as it draws them with all that it keeps, after a step that lets no time
/// pass, are those that it draws once all of that has been dropped.
inline void expect_fresh_picture(StageRig& rig) {
    const auto picture = [&] {
        stage_process(rig.stage, rig.window, 0);
        rig.draw();
        return rig.engine.drawn_vertices();
    };
    const std::vector<host::Vertex> kept = picture();
    drop_kept_stage_state(rig.stage, rig.window, rig.rect);
    const std::vector<host::Vertex> fresh = picture();
    ASSERT_EQ(kept.size(), fresh.size()) << "the kept picture has another number of triangles";
    for (size_t index = 0; index < kept.size(); ++index) {
        ASSERT_TRUE(kept[index].position == fresh[index].position && kept[index].color == fresh[index].color)
            << "the kept picture differs at corner " << index << " of " << kept.size() << ", at ("
            << kept[index].position.x << ", " << kept[index].position.y << ")";
    }
}

} // namespace wh::test
