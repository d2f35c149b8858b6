// The scrollbars along the stage's bottom and right edges. They span the content and half a view more
// on either side.
#include "window/my_gui.hpp"
#include "window/panel.hpp"

using namespace godot;

namespace wh {
namespace {

constexpr float thickness = 10;
constexpr float gap = 2;

// Of the black that the bars are drawn in.
constexpr float idle_opacity = 0.35f;
constexpr float hovered_opacity = 0.5f;
constexpr float held_opacity = 0.8f;
constexpr float track_opacity = 0.2f;

/// Counted from the view's own edge, so that the value which a drag gives is the distance to pan.
GuiScrollRange scroll_range(GuiAxis axis, float view_size, const Rect2& content) {
    const float scale = stage_view_scale();
    const Vec2 translation = model_state().pan_zoom.view_matrix_translation;
    const float content_start =
        content.position[axis] * scale + (axis == GUI_X ? translation.x : translation.y);
    return {.page = view_size,
            .start = content_start - view_size / 2,
            .range = content.size[axis] * scale + view_size};
}

void pan_view(GuiAxis axis, float distance) {
    Vec2 translation = PanZoom_view_matrix_translation_get();
    (axis == GUI_X ? translation.x : translation.y) -= distance;
    PanZoom_view_matrix_translation_set(translation);
}

void build_scrollbar(GuiContext& ctx, GuiAxis axis, Vector2 view_size, const Rect2& content) {
    const auto track = gui_begin_node(ctx);
    track->set_size(gui_fill, axis == GUI_X ? GuiSize(thickness) : gui_fill);
    GuiNode& handle = gui_make_node(ctx).fill_parent();
    const GuiScrollRange range = scroll_range(axis, view_size[axis], content);
    const GuiValueChange bar =
        axis == GUI_X ? gui_h_scrollbar(ctx, handle, range) : gui_v_scrollbar(ctx, handle, range);
    if (bar.value) {
        pan_view(axis, *bar.value);
    }
    const float opacity = bar.held() ? held_opacity : bar.hovered() ? hovered_opacity : idle_opacity;
    handle.set_box({.fill = Color(gui_black, opacity), .radius = small_radius});
    if (bar.hovered()) {
        track->set_box({.fill = Color(gui_black, track_opacity), .radius = small_radius});
    }
}

} // namespace

void MyGui::build_stage_scrollbars(const BuildContext& build) {
    GuiContext& ctx = build.ctx;
    if (stage_size == Vector2()) {
        return;
    }
    // Once for both bars, as it walks every group; a pan leaves it as it is.
    const Rect2 content = stage_get_content_rect();
    const auto margin = gui_begin_margin(ctx, gap);
    const auto row = gui_begin_hbox(ctx, CrossAlign::Start, gap);
    row->fill_parent();
    {
        const auto left = gui_begin_vbox(ctx, CrossAlign::Start, gap);
        left->fill_parent();
        gui_make_node(ctx).fill_parent();
        build_scrollbar(ctx, GUI_X, stage_size, content);
    }
    const auto right = gui_begin_vbox(ctx, CrossAlign::Start, gap);
    right->set_size(thickness, gui_fill);
    build_scrollbar(ctx, GUI_Y, stage_size, content);
    gui_make_node(ctx).set_size(gui_fill, thickness);
}

} // namespace wh
