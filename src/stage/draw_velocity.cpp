/*
 * Draws the velocity tool's box, with a bar and a handle for each selected note in view, and does
 * nothing under other mouse tools. The bars are gathered once and used twice: their bodies go
 * under the box in the first layer, their handles into the last. The selected notes are drawn
 * between the two, which keeps them above the shade and below the handles.
 */
#include "stage/layers.hpp"

#include <cmath>

using namespace godot;

namespace wh {
namespace {

using Mode = StageInteractionMode;

/// The bar of a selected note. Its handle sits on the top left corner.
struct VelocityBar {
    Extent x;
    float top;
    int64_t velocity;
    bool hot;    ///< a press would change it
    bool picked; ///< its handle is selected
};

// Painting can touch several notes, a handle just one. In other modes the set is built from the id
// 0, which marks nothing as long as no note has that id.
IdSet hot_notes(const StageFrame& frame) {
    if (frame.in_mode(Mode::VelocityPaint)) {
        return IdSet(frame.stage.hovered_velocity_notes);
    }
    return IdSet(std::array{frame.in_mode(Mode::VelocityHandle) ? frame.stage.press_hover.hit_note : 0});
}

std::vector<VelocityBar> visible_bars(const StageFrame& frame, const Rect2& box) {
    const IdSet hot = hot_notes(frame);
    const StageView& view = frame.layout.view;
    // The negative inset widens the range: a handle is centred on its bar's left end, so it can
    // show while the note itself is out of view.
    const TickRange visible = view.ticks_in(frame.paint.all_x().inset(-handle_radius - 1));
    std::vector<VelocityBar> bars;
    frame.layout.for_each_selectable([&](const GroupLayout&, const MemberLayout& member) {
        const IdSet picked(member.contents->selected_notes_velocity_edit);
        member.for_each_selected_note(visible, [&](const Note& note) {
            bars.push_back({view.x_of(note.song_pos, note.length), velocity_y(box, note.velocity),
                            note.velocity, hot.contains(note.id), picked.contains(note.id)});
        });
    });
    return bars;
}

void draw_bar(const StageFrame& frame, const VelocityBar& bar, float bottom) {
    const Emphasis when_hot = frame.stage.pressing ? Emphasis::Selected : Emphasis::Hovered;
    const Color color = event_color(hue_of_value(bar.velocity), bar.hot ? when_hot : Emphasis::Normal);
    frame.paint.gradient_down(bar.x, {bar.top, bottom}, color, Color(color, 0));
    frame.paint.vertical_line(bar.x.from, {bar.top, bottom}, stage_shadow_color);
    frame.paint.horizontal_line(bar.x, bar.top, stage_shadow_color);
}

/// Shades the stage around the box, and frames the box.
void draw_box(const StageFrame& frame, Extent x, Extent y, float opened) {
    const StagePainter& paint = frame.paint;
    const Color& outer = frame.theme.velocity_box_outer_color;
    const Color shade(outer, outer.a * opened);
    // The shade is translucent, so the four quads must not overlap. The upper and lower ones take
    // the full width, the side ones just the height of the box.
    paint.quad(paint.all_x(), {-INFINITY, y.from}, shade);
    paint.quad(paint.all_x(), {y.to, INFINITY}, shade);
    paint.quad({-INFINITY, x.from}, y, shade);
    paint.quad({x.to, INFINITY}, y, shade);
    paint.quad(x, y, frame.theme.velocity_box_inner_color);
    paint.outline(x, y, gui_black);
}

void draw_handle(const StageFrame& frame, const VelocityBar& bar) {
    const Theme& theme = frame.theme;
    const Color& unpicked =
        frame.grip_color(bar.hot, theme.velocity_grabber_color, theme.velocity_grabber_hovered_color,
                         theme.velocity_grabber_dragging_color);
    frame.paint.rimmed_diamond({bar.x.from, bar.top}, handle_radius,
                               bar.picked ? theme.velocity_grabber_dragging_color : unpicked);
}

} // namespace

void stage_draw_velocity_overlay(const StageFrame& frame) {
    if (model_state().mouse_tool != WH_MouseToolType_EditVelocity) {
        return;
    }
    // The box opens upwards from its bottom edge.
    const float opened = frame.opened(Stage::AnimId::VelocityOverlay);
    // Without selected notes this is an empty rect at the origin: there are no bars, and the shade
    // covers the whole stage.
    const Rect2 full_box = stage_velocity_overlay_rect(frame.layout);
    const Extent x = x_extent(full_box);
    // With a bottom at 500, a height of 350 and an opening of 0.4, the box reaches from 360 to
    // 500. The bars are measured in this partial box, so they rise with it.
    const Extent y{full_box.get_end().y - opened * full_box.size.y, full_box.get_end().y};

    const std::vector<VelocityBar> bars = visible_bars(frame, rect_of(x, y));
    for (const VelocityBar& bar : bars) {
        draw_bar(frame, bar, y.to);
    }
    draw_box(frame, x, y, opened);
    frame.paint.flush_layer();

    stage_draw_selected_notes(frame);

    for (const VelocityBar& bar : bars) {
        draw_handle(frame, bar);
    }
    frame.paint.flush_layer();
}

} // namespace wh
