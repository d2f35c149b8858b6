/*
 * Paints the page itself and what gestures show on it: the background and its length tabs, the
 * group areas with their lanes, the inner loop, edges, create preview, playhead, split line and
 * selection box. Each stage_draw function is a separate layer that reads the frame and the model
 * and changes neither. The gesture layers test the frame's interaction mode and draw nothing when
 * theirs isn't active. Groups outside the view are skipped, and song positions become pixels
 * through the layout's view.
 */
#include "stage/gesture.hpp"
#include "stage/hit_test.hpp"
#include "stage/layers.hpp"
#include "stage/row_bounds.hpp"

using namespace godot;

namespace wh {
namespace {

using Mode = StageInteractionMode;

constexpr float tab_radius = 12;
constexpr float edge_thickness = 2;
constexpr float cursor_thickness = 3;
constexpr float loop_fade_width = 10;

const Color loop_edge_color{0, 0, 1, 0.2f};
const Color loop_inside_color{0, 0, 1, 0.05f};
const Color split_line_color{0, 0, 1, 1};
const Color selection_box_color{0, 0, 0, 0.1f};

// The gutters are the strips above and below the band that holds the values: a lane from 100 to
// 200 with a gutter of 10 has its band from 110 to 190. Both shadows lie on the gutter side and
// darken towards the band, so they must be painted after the gutter fills.
void draw_lane_gutters(const StageFrame& frame, Extent lane, float gutter) {
    const StagePainter& paint = frame.paint;
    const Extent x = frame.layout.full_x;
    const Extent values = lane.inset(gutter);
    // Scaled with the view, so the shadow keeps its proportion to the lanes.
    const float shadow = stage_shadow_width * frame.layout.view.scale;
    paint.quad(x, {lane.from, values.from}, frame.theme.cc_row_gutter_color);
    paint.gradient_down(x, {values.from - shadow, values.from}, gui_transparent, stage_shadow_color);
    paint.quad(x, {values.to, lane.to}, frame.theme.cc_row_gutter_color);
    paint.gradient_down(x, Extent::starting(values.to, shadow), stage_shadow_color, gui_transparent);
}

void draw_lane_backgrounds(const StageFrame& frame, const GroupLayout& group) {
    // Without lanes the dividing line under the rows is left out as well.
    if (group.lane_count <= 0) {
        return;
    }
    frame.paint.quad(frame.layout.full_x, group.lanes(), frame.theme.cc_row_background_color);
    for (int32_t lane = 0; lane < group.lane_count; ++lane) {
        // Lanes are stacked directly under the note rows: with rows ending at 500 and lanes 60
        // high, the lane at index 2 starts at 620.
        const float top = group.rows.to + static_cast<float>(lane) * group.lane_height;
        // Half a row of gutter at either end of the lane.
        draw_lane_gutters(frame, Extent::starting(top, group.lane_height), group.row_height / 2);
    }
    frame.paint.horizontal_line(frame.layout.full_x, group.rows.to, frame.theme.cc_row_edge_color);
}

struct HiddenNotes {
    bool above = false;
    bool below = false;
};

// Gathers over all selectable members of the group, so one member with a note out of range is
// enough to set a flag. Members that can't be selected raise no warning.
HiddenNotes hidden_notes_of(const GroupLayout& group) {
    HiddenNotes hidden;
    for (const MemberLayout& member : group.members) {
        if (!member.selectable) {
            continue;
        }
        const NoteRowBounds& notes = note_row_bounds(*member.contents);
        // A note on the boundary row itself is still visible: in a group from 48 to 72, a note at
        // 72 sets nothing and one at 73 sets above.
        hidden.above |= notes.high_pitch > group.high_pitch;
        hidden.below |= notes.low_pitch < group.low_pitch;
    }
    return hidden;
}

/// An edge shows while a press would take it, and as a warning while notes lie beyond it.
void draw_group_edge(const StageFrame& frame, float y, bool hot, bool hides_notes) {
    const Theme& theme = frame.theme;
    const Color& hot_color =
        hides_notes ? theme.boundary_highlight_error_color : theme.boundary_highlight_color;
    if (hot || hides_notes) {
        // A hot edge takes the highlight colour, or its error variant if notes are hidden beyond
        // it. An edge that hides notes but isn't hot gets the plain error colour.
        frame.paint.horizontal_line(frame.layout.full_x, y, hot ? hot_color : theme.boundary_error_color,
                                    edge_thickness);
    }
}

} // namespace

void stage_draw_page_region(const StageFrame& frame) {
    const Theme& theme = frame.theme;
    // The mode passed in decides whether a tab counts as gripped, so each tab lights up for its
    // own length gesture and not for the other's.
    const auto tab_color = [&](Mode mode) {
        return frame.grip_color(frame.in_mode(mode), theme.intro_outro_tab_color,
                                theme.intro_outro_tab_hovered_color, theme.intro_outro_tab_dragging_color);
    };
    const StagePainter& paint = frame.paint;
    paint.quad(frame.layout.full_x, paint.all_y(), theme.page_background_color);
    paint.rounded_rect(frame.layout.intro_tab(), {tab_radius, 0, 0, tab_radius},
                       tab_color(Mode::IntroLength));
    paint.rounded_rect(frame.layout.outro_tab(), {0, tab_radius, tab_radius, 0},
                       tab_color(Mode::OutroLength));
}

void stage_draw_group_areas(const StageFrame& frame) {
    const StageLayout& layout = frame.layout;
    for (const GroupLayout& group : layout.groups) {
        if (!frame.shows(group)) {
            continue;
        }
        // The base colour covers the full width, intro and outro included, so the two tinted
        // strips must follow it.
        frame.paint.quad(layout.full_x, group.rows, frame.theme.grid_color);
        frame.paint.quad({layout.full_x.from, layout.page_x.from}, group.rows, frame.theme.grid_intro_color);
        frame.paint.quad({layout.page_x.to, layout.full_x.to}, group.rows, frame.theme.grid_outro_color);
        draw_lane_backgrounds(frame, group);
    }
}

void stage_draw_inner_loop(const StageFrame& frame) {
    const Player& player = model_state().player;
    const StageView& view = frame.layout.view;
    const StagePainter& paint = frame.paint;
    const Extent loop{view.x_of(player.inner_loop_start_ticks), view.x_of(player.inner_loop_end_ticks)};
    // Two fades of 10 pixels need at least 20. A loop from 100 to 115 would have them overlap, so
    // it is filled flat; one from 100 to 200 fades over 100 to 110 and 190 to 200.
    if (loop.size() < 2 * loop_fade_width) {
        paint.quad(loop, paint.all_y(), loop_edge_color);
        return;
    }
    const Extent inside = loop.inset(loop_fade_width);
    // The three pieces meet without overlapping, since these colours are translucent and would
    // show a darker band where they were painted twice.
    paint.gradient_across({loop.from, inside.from}, paint.all_y(), loop_edge_color, loop_inside_color);
    paint.quad(inside, paint.all_y(), loop_inside_color);
    paint.gradient_across({inside.to, loop.to}, paint.all_y(), loop_inside_color, loop_edge_color);
}

void stage_draw_edges(const StageFrame& frame) {
    for (const GroupLayout& group : frame.layout.groups) {
        if (!frame.shows(group)) {
            continue;
        }
        // The mode holds for the whole stage, so the hit id is needed to keep the highlight to the
        // one group under the pointer.
        const bool aimed_at = frame.stage.press_hover.hit_id == group.group->id;
        const HiddenNotes hidden = hidden_notes_of(group);
        draw_group_edge(frame, group.rows.from, aimed_at && frame.in_mode(Mode::GroupTopEdge), hidden.above);
        draw_group_edge(frame, group.rows.to, aimed_at && frame.in_mode(Mode::GroupBottomEdge), hidden.below);
    }
    // The page's end belongs to no group, so it is drawn once and over the full height.
    if (frame.in_mode(Mode::PageLength)) {
        frame.paint.vertical_line(frame.layout.page_x.to, frame.paint.all_y(),
                                  frame.theme.boundary_highlight_color, edge_thickness);
    }
}

void stage_draw_create_preview(const StageFrame& frame) {
    if (!frame.previews_create()) {
        return;
    }
    const Stage& stage = frame.stage;
    const StageLayout& layout = frame.layout;
    const int64_t song_pos = snapped_song_pos(stage);
    // Either lookup may find nothing, hence the null checks before each shape.
    const GroupLayout* group = layout.find_group(stage.hover_group);
    const LaneLayout* lane = layout.find_lane(stage.hover_graph);
    // A nonzero created_note suppresses the note preview, so the preview isn't painted on top of a
    // note the gesture has made.
    if (group && stage.hit_kind == StageHitKind::EmptyNoteRows && stage.created_note == 0) {
        // The length is worked out from the snapped start, so the preview covers the span a new
        // note would take at that position.
        frame.paint.quad(layout.view.x_of(song_pos, new_note_length(stage, song_pos)),
                         group->row_of(stage.hover_pitch), stage_create_color);
    } else if (lane && stage.hit_kind == StageHitKind::EmptyLane) {
        // The position is snapped in time, but the value follows the pointer as it is.
        frame.paint.diamond(layout.point_at(*lane, song_pos, stage.hover_value),
                            point_radius * layout.view.scale, stage_create_color);
    }
}

void stage_draw_playhead(const StageFrame& frame) {
    const ModelState& song = model_state();
    // Both the arrangement entry and the archived page have to match, because either can differ
    // while the other agrees.
    const bool plays_viewed_page =
        song.player.playing_arrange_entry == song.viewing_page_entry &&
        static_cast<EntityId>(song.player.playing_archived_page) == song.viewing_archived_page;
    // While stopped, the playhead is shown on whichever page is viewed. During playback it is
    // hidden on pages other than the one playing.
    if (song.player.playing && !plays_viewed_page) {
        return;
    }
    const Theme& theme = frame.theme;
    const Color& color = frame.grip_color(frame.in_mode(Mode::MovePlayhead), theme.playhead_color,
                                          theme.playhead_hovered_color, theme.playhead_dragging_color);
    // Down to the page tabs, which would read as struck through.
    const Extent y{frame.paint.all_y().from, std::min(frame.paint.all_y().to, frame.window.page_tabs_top())};
    // The x comes from the view alone, not from the player's position.
    frame.paint.vertical_line(stage_playhead_screen_x(frame.layout.view), y, color, cursor_thickness);
}

void stage_draw_split_line(const StageFrame& frame) {
    if (frame.in_mode(Mode::PageSplit)) {
        // Uses the snapped position, so the line jumps between snap points instead of following
        // the pointer freely.
        frame.paint.vertical_line(frame.layout.view.x_of(snapped_song_pos(frame.stage)), frame.paint.all_y(),
                                  split_line_color, cursor_thickness);
    }
}

void stage_draw_selection_box(const StageFrame& frame) {
    if (frame.in_mode(Mode::BoxSelect)) {
        const Stage& stage = frame.stage;
        // Both corners are world positions turned into pixels on every draw, so the pressed corner
        // stays on its spot of the page when the view moves during the drag.
        const Rect2 box =
            frame.layout.view.rect_between(stage.press_hover.cursor_world_pos, stage.cursor_world_pos);
        frame.paint.quad(x_extent(box), y_extent(box), selection_box_color);
        // The outline comes after the translucent fill so that the fill doesn't tint it.
        frame.paint.outline(x_extent(box), y_extent(box), gui_black);
    }
}

} // namespace wh
