/*
 * Paints the whole stage for one frame, from the bottom layer to the top. stage_draw makes a
 * clipped item, paints the background, and bundles the current layout and the painter into a
 * StageFrame. draw_layers then hands that frame to one drawing function after another, so their
 * order decides what covers what.
 */
#include "editing/clipboard.hpp"
#include "stage/layers.hpp"

using namespace godot;

namespace wh {
namespace {

/// How far past its rows a group's drawing may reach: its edges are lines of 2 pixels.
constexpr float group_overhang = 2;

void draw_background(const StagePainter& paint, const Theme& theme) {
    paint.gradient(paint.all_x(), paint.all_y(),
                   {theme.background_ul_color, theme.background_ur_color, theme.background_lr_color,
                    theme.background_ll_color});
}

/// From the bottom up.
void draw_layers(const StageFrame& frame, const RID& parent_item) {
    stage_draw_page_region(frame);
    stage_draw_group_areas(frame);
    stage_draw_inner_loop(frame);
    stage_draw_pitch_rows(frame);
    for (const GroupLayout& group : frame.layout.groups) {
        if (frame.shows(group)) {
            stage_beat_lines(frame, frame.paint.all_x(), group.rows_and_lanes());
        }
    }
    // The background from stage_draw goes out with this first flush too, beneath all that follows.
    frame.paint.flush(parent_item);

    stage_draw_events(frame);
    // Has to follow stage_draw_events: it paints notes again over their normal selves, reusing the
    // visible ones kept during that walk.
    stage_draw_emphasised_events(frame);
    stage_draw_paste_preview(frame);

    stage_draw_edges(frame);
    stage_draw_create_preview(frame);
    frame.paint.flush_layer();

    stage_draw_tag_rows(frame);

    stage_draw_playhead(frame);
    frame.paint.flush_layer();

    stage_draw_velocity_overlay(frame);
    stage_draw_key_columns(frame);

    stage_draw_split_line(frame);
    stage_draw_selection_box(frame);
    frame.paint.flush_layer();
}

} // namespace

bool StageFrame::shows(const GroupLayout& group) const {
    return paint.shows(paint.all_x(), group.rows_and_lanes().inset(-group_overhang));
}

float StageFrame::opened(Stage::AnimId id) const {
    // An animation that is not listed counts as finished and gives 1. Otherwise the opening starts
    // fast and slows towards its end: a progress of 0.5 gives 1 - 0.125 = 0.875.
    const auto anim = stage.anims.find(id);
    const float left = anim == stage.anims.end() ? 0 : 1 - anim->second.progress;
    return 1 - left * left * left;
}

void stage_draw(Stage& stage, const StageWindow& window, const Rect2& stage_rect, DrawBatch& batch,
                const RID& parent_item) {
    const Theme& theme = window.theme();
    // Everything of the stage goes into this item and its children, so that nothing reaches beyond the
    // stage, whatever its parent clips.
    const RID stage_item = gui_canvas_item_acquire_clipped(batch, parent_item, stage_rect);
    const StagePainter paint(batch, stage_item, stage_rect, theme);
    batch.clear();
    draw_background(paint, theme);
    const std::optional<StageLayout> layout = StageLayout::current(stage_reach(paint.all_y()));
    if (!layout) {
        // Without a layout draw_layers is not reached, so the background has to be flushed here to
        // show at all.
        paint.flush(stage_item);
        return;
    }
    const StageFrame frame{
        .stage = stage,
        .window = window,
        .theme = theme,
        .layout = *layout,
        .paint = paint,
        .beat_lines = beat_lines_in(*layout, paint.all_x()),
        .paste_offset_ticks = stage.drag_paste_preview ? paste_offset(stage.cursor_song_pos) : 0,
    };
    draw_layers(frame, stage_item);
}

} // namespace wh
