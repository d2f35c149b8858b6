#include "stage/view.hpp"

#include "editing/instruments.hpp"
#include "editing/selection.hpp"
#include "stage/geometry.hpp"

#include <cmath>
#include <limits>

using namespace godot;

namespace wh {
namespace {

constexpr float lowest_zoom = -13;
constexpr float highest_zoom = 9;

/// The share of the way to its target that the smooth zoom covers in a frame.
constexpr float zoom_step_share = 0.3f;
constexpr float zoom_arrival_distance = 0.1f;

// What a fitted view leaves free around the content, in pixels.
constexpr float fit_margin_x = 300;
constexpr float fit_margin_y = 200;
constexpr float least_fit_scale = 0.2f;

constexpr float followed_playhead_x = 200;

float limit_zoom(float level) {
    return std::clamp(level, lowest_zoom, highest_zoom);
}

float zoom_of_scale(float scale) {
    return std::log(scale) / std::log(zoom_base);
}

Vector2 view_size() {
    const Vec2 size = model_state().pan_zoom.window_size;
    return {size.x, size.y};
}

void set_translation(Vector2 translation) {
    if (is_finite(translation)) {
        PanZoom_view_matrix_translation_set({translation.x, translation.y});
    }
}

/// Keeps the centre of the view in the middle of a window of `new_size`, and zooms by the change of the
/// smaller side. Written in place, since a resize is no edit that scripts should hear of.
void rescale_view(Vector2 new_size) {
    PanZoom& stored = model_state().pan_zoom;
    const StageView before = StageView::current();
    const Vector2 old_size = view_size();
    const float growth = std::min(new_size.x, new_size.y) / std::min(old_size.x, old_size.y);
    if (std::isfinite(growth) && growth > 0) {
        stored.zoom = limit_zoom(zoom_of_scale(before.scale * growth));
    }
    const Vector2 translation = new_size / 2 - before.to_world(old_size / 2) * stage_view_scale();
    if (is_finite(translation)) {
        stored.view_matrix_translation = Vec2{translation.x, translation.y};
    }
}

/// The translation nearest to `wanted` that leaves `centre` between the content's two edges.
float keep_over_centre(float wanted, float centre, float content_start, float content_end) {
    return std::max(std::min(wanted, centre - content_start), centre - content_end);
}

/// A side of the content that has no size sets no limit.
float fitting_scale(Vector2 room, Vector2 content) {
    constexpr float unlimited = std::numeric_limits<float>::infinity();
    const float scale = std::min(content.x > 0 ? room.x / content.x : unlimited,
                                 content.y > 0 ? room.y / content.y : unlimited);
    return std::isfinite(scale) ? std::max(scale, least_fit_scale) : 1;
}

/// The first row of any group and the one after the last row of any group or lane, as the layout places them.
Extent content_rows() {
    const SelectableInstruments selectable;
    const ModelList<StageGroup>& groups = model_state().stage_groups;
    Extent rows{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};
    for (const StageGroup& group : groups) {
        const GroupRows taken = stage_group_rows(group, selectable);
        rows.from = std::min(rows.from, static_cast<float>(taken.first));
        rows.to = std::max(rows.to, static_cast<float>(taken.end));
    }
    return groups.empty() ? Extent() : rows;
}

std::optional<Rect2> content_rect() {
    const Page* page = StageLayout::page_to_lay_out();
    if (!page) {
        return std::nullopt;
    }
    const TickRange ticks = full_range_of(*page);
    const Extent rows = content_rows();
    const float cell = model_state().grid.cell_world_height;
    return rect_of({song_pos_to_world_x(ticks.first), song_pos_to_world_x(ticks.last)},
                   {rows.from * cell, rows.to * cell});
}

struct FittedView {
    float zoom;
    Vector2 translation;
};

/// The view that shows the whole content in `stage_rect`, beside the keys; nothing without content. Content
/// too long or too tall for the room even at the least scale is shown from its start.
std::optional<FittedView> fitted_view(const Rect2& stage_rect) {
    const std::optional<Rect2> content = content_rect();
    if (!content) {
        return std::nullopt;
    }
    const Vector2 margin(fit_margin_x, fit_margin_y);
    const Vector2 room = stage_rect.size - margin;
    const float scale = fitting_scale(room, content->size);
    const Vector2 centred =
        (stage_rect.size + Vector2(key_column_width, 0)) / 2 - content->get_center() * scale;
    const Vector2 from_start = (Vector2(key_column_width, 0) + margin) / 2 - content->position * scale;
    const Vector2 shown = content->size * scale;
    return FittedView{
        zoom_of_scale(scale),
        {shown.x > room.x ? from_start.x : centred.x, shown.y > room.y ? from_start.y : centred.y}};
}

} // namespace

float stage_view_scale() {
    return StageView::current().scale;
}

Rect2 stage_get_content_rect() {
    return content_rect().value_or(Rect2());
}

void stage_zoom_at(Stage& stage, StageWindow& window, float level, Vector2 point) {
    if (std::isnan(level)) {
        return;
    }
    const StageView before = StageView::current();
    PanZoom_zoom_set(limit_zoom(level));
    const Vector2 candidate = point - before.to_world(point) * stage_view_scale();
    stage_clamp_pan(candidate);
    if (stage.panning) {
        stage.pan_grab_translation += candidate - before.translation;
    }
    window.request_redraw();
}

void stage_zoom_by(Stage& stage, float delta) {
    if (std::isnan(delta)) {
        return;
    }
    const float base = stage.zoom_smoothing ? stage.zoom_target : StageView::current().zoom;
    stage.zoom_target = limit_zoom(base + delta);
    stage.zoom_smoothing = true;
}

void stage_step_zoom(Stage& stage, StageWindow& window) {
    if (!stage.zoom_smoothing) {
        return;
    }
    const float zoom = StageView::current().zoom;
    const float next = zoom + (stage.zoom_target - zoom) * zoom_step_share;
    stage.zoom_smoothing = std::abs(next - stage.zoom_target) >= zoom_arrival_distance;
    stage_zoom_at(stage, window, stage.zoom_smoothing ? next : stage.zoom_target, stage.zoom_focus);
}

void stage_clamp_pan(Vector2 candidate) {
    const std::optional<Rect2> content = content_rect();
    if (!content) {
        return;
    }
    const Vector2 centre = view_size() / 2;
    const Vector2 start = content->position * stage_view_scale();
    const Vector2 end = content->get_end() * stage_view_scale();
    set_translation({keep_over_centre(candidate.x, centre.x, start.x, end.x),
                     keep_over_centre(candidate.y, centre.y, start.y, end.y)});
}

void stage_clamp_current_pan() {
    stage_clamp_pan(StageView::current().translation);
}

void stage_zoom_to_fit(const Rect2& stage_rect) {
    if (const std::optional<FittedView> fitted = fitted_view(stage_rect)) {
        PanZoom_zoom_set(fitted->zoom);
        set_translation(fitted->translation);
    }
}

void stage_bring_into_view(int64_t song_pos, Vector2 stage_size) {
    const StageView view = StageView::current();
    const float x = view.x_of(song_pos);
    if (key_column_width <= x && x < stage_size.x) {
        return;
    }
    const float start = (key_column_width + fit_margin_x) / 2;
    stage_clamp_pan({view.translation.x + start - x, view.translation.y});
}

void stage_frame_new_song(const Rect2& stage_rect) {
    const std::optional<FittedView> fitted = fitted_view(stage_rect);
    if (fitted && is_finite(fitted->translation)) {
        PanZoom& stored = model_state().pan_zoom;
        stored.zoom = fitted->zoom;
        stored.view_matrix_translation = Vec2{fitted->translation.x, fitted->translation.y};
    }
}

void stage_on_viewport_resized(Vector2 new_size) {
    rescale_view(new_size);
    // Saved with the song, which now differs from its file.
    PanZoom_window_size_set({new_size.x, new_size.y});
}

void stage_fit_loaded_view(Vector2 new_size) {
    rescale_view(new_size);
    model_state().pan_zoom.window_size = Vec2{new_size.x, new_size.y};
}

void stage_follow_playhead() {
    const ModelState& song = model_state();
    if (song.player.playing && song.pan_zoom.view_follow) {
        const StageView view = StageView::current();
        set_translation({followed_playhead_x - stage_playhead_world_x() * view.scale, view.translation.y});
    }
}

} // namespace wh
