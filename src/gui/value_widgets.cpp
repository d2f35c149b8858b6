/*
 * Turns pointer drags into values for dials, sliders, scrollbars and split handles. Positions are
 * judged against the previous build's nodes, looked up by id, because the current tree has not
 * been laid out yet. So each widget first registers its interaction, then reads the old
 * rectangles, and finally sets this build's layout from the new value or, without one, from the
 * value passed in.
 */
#include "gui/containers.hpp"
#include "gui/widgets.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace godot;

namespace wh {
namespace {

// A script or a file may have left the value anywhere, or NaN.
float within_range(float value) {
    // NaN fails the comparison and becomes 0.
    return value > 0 ? std::min(value, 1.0f) : 0;
}

// How far along its travel, 0..1, a handle is whose centre lies at `center`. Nothing when it can't travel.
std::optional<float> travelled(const GuiNode& track, GuiAxis axis, float handle_length, float center) {
    // The centre can't come nearer to either end than half the handle. On a track of 100 at 0 with
    // a handle of 20, a centre at 50 gives (50 - 10) / 80 = 0.5. A travel of zero makes the
    // quotient infinite or NaN, which the check below discards.
    const float travel = track.rect.size[axis] - handle_length;
    const float fraction = (center - (track.rect.position[axis] + handle_length / 2)) / travel;
    if (travel <= 0 || !std::isfinite(fraction)) {
        return std::nullopt;
    }
    return std::clamp(fraction, 0.0f, 1.0f);
}

// The track as it was laid out last time. One that is new asks for the build in which it will have been.
const GuiNode* previous_track(GuiContext& ctx, const GuiNode& track) {
    const GuiNode* before = gui_find_prev_node(ctx, track.id);
    ctx.rebuild |= !before;
    return before;
}

struct ScrollbarKind {
    GuiAxis axis;
    std::string_view track_name;
    std::string_view handle_name;
};

GuiValueChange scrollbar(GuiContext& ctx, GuiNode& handle, const GuiScrollRange& scroll,
                         const ScrollbarKind& kind) {
    const GuiAxis axis = kind.axis;
    // Guards the divisions by the range and keeps a dragged value finite. Without a usable range
    // the handle fills the track and no value is reported.
    const bool has_range = scroll.range > 0 && std::isfinite(scroll.start + scroll.range - scroll.page);
    GuiNode& track = *handle.parent;
    handle.size[axis] = gui_fraction(has_range ? scroll.page / scroll.range : 1);
    const GuiInteraction on_handle = gui_interact_named(ctx, handle, kind.handle_name);
    const GuiInteraction on_track = gui_interact_named(ctx, track, kind.track_name);
    GuiValueChange change{on_handle.flags != 0 ? on_handle : on_track};

    const GuiNode* track_before = previous_track(ctx, track);
    if (!track_before || !has_range) {
        return change;
    }
    if (on_handle.still_held() || on_track.still_held()) {
        // The handle's length comes from the last layout too, as its size in this build is only a
        // fraction.
        const GuiNode* handle_before = gui_find_prev_node(ctx, handle.id);
        const float length = handle_before ? handle_before->rect.size[axis] : 0;
        // A dragged handle keeps the grabbed point under the pointer; on the track, its centre jumps there.
        const float center =
            ctx.mouse[axis] + (on_handle.still_held() ? length / 2 - ctx.grab_offset[axis] : 0);
        if (const auto fraction = travelled(*track_before, axis, length, center)) {
            // The far end of the travel maps to the start of the last page, not to the end of the
            // content: with a start of 0, a range of 200 and a page of 50, halfway gives 75.
            change.value = scroll.start + (scroll.range - scroll.page) * *fraction;
        }
    }
    // Measured against the whole range, as is the handle's length, so the value 75 of 200 puts the
    // handle at 0.375 of the track.
    track.layout = GuiOffset{axis, GuiOffset::OfParent,
                             (change.value.value_or(scroll.value) - scroll.start) / scroll.range};
    return change;
}

} // namespace

GuiValueChange gui_dial(GuiContext& ctx, GuiNode& node, float value) {
    constexpr float pixels_for_whole_range = 100;
    constexpr float half_turn = std::numbers::pi_v<float>;
    value = within_range(value);
    GuiValueChange change{gui_interact_named(ctx, node, "dial")};
    // The press stores the value and later builds add the whole distance from the press position,
    // so nothing accumulates from build to build. Moving 30 pixels down and 20 right adds 0.5.
    if (change.pressed()) {
        ctx.dial_start = value;
    } else if (change.held()) {
        const Vector2 moved = ctx.mouse - ctx.press_pos;
        change.value = std::clamp(ctx.dial_start + (moved.y + moved.x) / pixels_for_whole_range, 0.0f, 1.0f);
    }
    // A value of 0 turns the node by a quarter turn, 0.5 leaves it upright and 1 turns it a
    // quarter the other way.
    gui_node_transform(ctx, node) = {.pivot = Vector2(0.5f, 0.5f),
                                     .rotation = half_turn / 2 - change.value.value_or(value) * half_turn};
    return change;
}

GuiValueChange gui_h_slider(GuiContext& ctx, GuiNode& handle, float value) {
    GuiNode& track = *handle.parent;
    GuiValueChange change{gui_interact_named(ctx, track, "h_slider")};
    if (const GuiNode* before = previous_track(ctx, track)) {
        if (change.still_held()) {
            // Uses the handle's size from this build as pixels, which is why its width must be
            // fixed. If the handle can't travel, no value is set and the one passed in stays.
            change.value = travelled(*before, GUI_X, handle.size[GUI_X].value, ctx.mouse.x);
        }
        track.layout = GuiOffset{GUI_X, GuiOffset::OfFreeSpace, within_range(change.value.value_or(value))};
    }
    return change;
}

GuiValueChange gui_h_scrollbar(GuiContext& ctx, GuiNode& handle, const GuiScrollRange& scroll) {
    return scrollbar(ctx, handle, scroll, {GUI_X, "h_scrollbar", "h_scrollbar_handle"});
}

GuiValueChange gui_v_scrollbar(GuiContext& ctx, GuiNode& handle, const GuiScrollRange& scroll) {
    return scrollbar(ctx, handle, scroll, {GUI_Y, "v_scrollbar", "v_scrollbar_handle"});
}

GuiWidget gui_h_split_handle(GuiContext& ctx) {
    constexpr float handle_width = 8;
    constexpr float least_pane_width = 20;
    GuiNode& split = *ctx.parent;
    GuiNode& handle = gui_make_node(ctx).set_size(handle_width, gui_fill);
    const GuiInteraction interaction = gui_interact_named(ctx, handle, "h_split_handle");
    const GuiNode* before = gui_find_prev_node(ctx, split.id);
    if (before && interaction.still_held()) {
        // Not std::clamp: in a very narrow split the limits cross.
        const float wanted = ctx.mouse.x - before->rect.position.x;
        // In a split 300 wide the position stays within 20 to 280. In one 30 wide, a pointer at 5
        // gives 20 and one at 25 gives 10.
        split.split_position = wanted < least_pane_width
                                   ? least_pane_width
                                   : std::min(wanted, before->rect.size.x - least_pane_width);
        // Applies the new position to this build as well, and relies on the left pane being the
        // split's first child.
        split.first_child->set_width(*split.split_position);
    }
    return {interaction, handle};
}

} // namespace wh
