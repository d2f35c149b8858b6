/*
 * Keeps what places a control, its anchors, offsets, grow directions and minimum size, and leaves
 * the resulting rectangle to `Layout`. Setters of these values store them and call
 * `Layout::update`, while `set_position` and `set_size` propose a rectangle to `Layout::fit`. The
 * focus is not stored here but asked of the shared input service. Notifications drive the rest:
 * entering the tree lays the control out, leaving it or being hidden makes the input forget it,
 * and a resize or a change of focus queues a redraw and emits a signal.
 */
#include "scene/layout.hpp"
#include "scene/properties.hpp"
#include "scene/services.hpp"

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/viewport.hpp>

#include <algorithm>
#include <array>

using host::Layout;
using host::services;

namespace godot {
namespace {

// Sides are numbered in the order of `side_names`, from left 0 to bottom 3. Code below relies on
// it: `side % 2` is the axis, and two sides further on is the opposite one.
constexpr int side_count = 4;
constexpr std::array<const char*, side_count> side_names = {"left", "top", "right", "bottom"};

/// The anchors of each `LayoutPreset`, by side.
constexpr float preset_anchors[][side_count] = {
    {0, 0, 0, 0},         {1, 0, 1, 0},     {0, 1, 0, 1},     {1, 1, 1, 1},
    {0, 0.5, 0, 0.5},     {0.5, 0, 0.5, 0}, {1, 0.5, 1, 0.5}, {0.5, 1, 0.5, 1},
    {0.5, 0.5, 0.5, 0.5}, {0, 0, 0, 1},     {0, 0, 1, 0},     {1, 0, 1, 1},
    {0, 1, 1, 1},         {0, 0.5, 1, 0.5}, {0.5, 0, 0.5, 1}, {0, 0, 1, 1},
};

Vector2 at_least(const Vector2& size, const Vector2& minimum) {
    return {std::max(size.x, minimum.x), std::max(size.y, minimum.y)};
}

} // namespace

void Control::set_anchor(Side side, float anchor, bool keep_offset, bool push_opposite_anchor) {
    ERR_FAIL_INDEX(static_cast<int>(side), side_count);
    // The parent's width for left and right, its height for top and bottom. Outside the tree it is
    // 0, so offsets are then left as they are even without `keep_offset`.
    const float area = get_parent_area_size()[side % 2];
    const auto move_anchor = [&](int moved, float to) {
        // Without `keep_offset` the offset makes up for the move, and the edge stays put. In a
        // parent 200 wide, an anchor going from 0 to 0.5 turns an offset of 30 into 30 - 100 =
        // -70, and the edge is still at 100 - 70 = 30.
        offsets_[moved] += keep_offset ? 0 : (anchors_[moved] - to) * area;
        anchors_[moved] = to;
    };
    const int opposite = (side + 2) % side_count;
    // Left may not pass right, nor top bottom. If left is to go to 0.8 while right is at 0.5,
    // pushing takes right along to 0.8; without pushing, left stops at 0.5.
    const bool crosses = side < opposite ? anchor > anchors_[opposite] : anchor < anchors_[opposite];
    if (crosses && push_opposite_anchor) {
        move_anchor(opposite, anchor);
    }
    // Must follow the push: the opposite anchor then already equals `anchor`, so this one lands on
    // the value asked for.
    move_anchor(side, crosses ? anchors_[opposite] : anchor);
    Layout::update(*this);
}

void Control::set_anchors_preset(LayoutPreset preset, bool keep_offsets) {
    // Comes before the table is read, since the preset is used as its row number.
    ERR_FAIL_INDEX(static_cast<int>(preset), static_cast<int>(std::size(preset_anchors)));
    for (const Side side : {SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM}) {
        // With `keep_offsets` false the offsets are reworked to hold the edges in place; with true
        // they stay, and the edges follow the new anchors.
        set_anchor(side, preset_anchors[preset][side], keep_offsets);
    }
}

void Control::set_offset(Side side, float offset) {
    ERR_FAIL_INDEX(static_cast<int>(side), side_count);
    offsets_[side] = offset;
    Layout::update(*this);
}

void Control::set_h_grow_direction(GrowDirection direction) {
    // Index 0 is the horizontal axis and 1 the vertical one, as with `side % 2`.
    grow_[0] = direction;
    Layout::update(*this);
}

void Control::set_v_grow_direction(GrowDirection direction) {
    grow_[1] = direction;
    Layout::update(*this);
}

void Control::set_position(const Vector2& position, bool keep_offsets) {
    Layout::fit(*this, Rect2(position, rect_.size), keep_offsets);
}

// Adds up positions through the unbroken chain of `Control` parents: (10, 10) inside a control at
// (100, 20) gives (110, 30). Any other parent ends the sum.
Vector2 Control::get_global_position() const {
    const Control* parent = cast_to<Control>(get_parent());
    return parent ? parent->get_global_position() + rect_.position : rect_.position;
}

void Control::set_size(const Vector2& size, bool keep_offsets) {
    // Each axis is raised by itself: asking for (10, 80) with a minimum of (40, 20) gives (40,
    // 80).
    Layout::fit(*this, Rect2(rect_.position, at_least(size, get_combined_minimum_size())), keep_offsets);
}

Vector2 Control::get_parent_area_size() const {
    // Tested first because `get_viewport_rect` reports an error outside the tree, while here a
    // zero size is a normal answer.
    if (!is_inside_tree()) {
        return {};
    }
    const Control* parent = cast_to<Control>(get_parent());
    return parent ? parent->get_size() : get_viewport_rect().size;
}

void Control::set_custom_minimum_size(const Vector2& size) {
    custom_minimum_size_ = size;
    update_minimum_size();
}

Vector2 Control::get_combined_minimum_size() const {
    // Worked out anew on each call, so a class whose `_get_minimum_size` result changes has no
    // stored value to refresh and only needs `update_minimum_size` for a new layout.
    return at_least(custom_minimum_size_, _get_minimum_size());
}

void Control::update_minimum_size() {
    Layout::update(*this);
}

void Control::set_clip_contents(bool enable) {
    clip_contents_ = enable;
    // The canvas gets the flag during `NOTIFICATION_DRAW`, so without a redraw the change would
    // not show.
    queue_redraw();
}

void Control::set_focus_mode(FocusMode mode) {
    // Keeps the rule that `grab_focus` enforces from the other side: a control with FOCUS_NONE
    // doesn't hold the focus.
    if (mode == FOCUS_NONE && has_focus()) {
        release_focus();
    }
    focus_mode_ = mode;
}

bool Control::has_focus() const {
    return services().input.focused() == this;
}

void Control::grab_focus() {
    ERR_FAIL_COND_MSG(!is_inside_tree(), "A control must be inside the tree to take the focus.");
    if (focus_mode_ == FOCUS_NONE) {
        WARN_PRINT("This control can't take the focus: its focus mode is FOCUS_NONE.");
        return;
    }
    services().input.set_focus(this);
}

void Control::release_focus() {
    ERR_FAIL_COND_MSG(!is_inside_tree(), "A control must be inside the tree to give up the focus.");
    // Without this test, a control that lacks the focus would take it away from the one that has
    // it.
    if (has_focus()) {
        services().input.set_focus(nullptr);
    }
}

void Control::accept_event() {
    services().input.set_handled();
}

void Control::_notification(int what) {
    switch (what) {
    case NOTIFICATION_ENTER_TREE:
        // Before this the parent's area counts as zero, so a layout against the real area has to
        // wait for the tree.
        Layout::update(*this);
        break;
    case NOTIFICATION_EXIT_TREE:
        services().input.forget(*this);
        break;
    case NOTIFICATION_VISIBILITY_CHANGED:
        // Showing sends the same notification as hiding; only hiding may drop the control from the
        // input.
        if (!is_visible_in_tree()) {
            services().input.forget(*this);
        }
        break;
    case NOTIFICATION_DRAW:
        // `Item::clear` turned clipping off at the start of this redraw, so it is set again each
        // time.
        services().canvas.edit(get_canvas_item())->clip = clip_contents_;
        break;
    case NOTIFICATION_RESIZED:
        queue_redraw();
        emit_signal("resized");
        break;
    case NOTIFICATION_MOUSE_ENTER:
    case NOTIFICATION_MOUSE_EXIT:
        emit_signal(what == NOTIFICATION_MOUSE_ENTER ? "mouse_entered" : "mouse_exited");
        break;
    case NOTIFICATION_FOCUS_ENTER:
    case NOTIFICATION_FOCUS_EXIT:
        queue_redraw();
        services().widgets.changed(*this);
        emit_signal(what == NOTIFICATION_FOCUS_ENTER ? "focus_entered" : "focus_exited");
        break;
    }
}

void Control::_bind_methods() {
    // The anchor properties use `set_stored_anchor`, a setter apart from `set_anchor` and without
    // its keep and push arguments.
    ClassDB::bind_method(D_METHOD("_set_anchor", "side", "anchor"), &Control::set_stored_anchor);
    ClassDB::bind_method(D_METHOD("get_anchor", "side"), &Control::get_anchor);
    ClassDB::bind_method(D_METHOD("set_offset", "side", "offset"), &Control::set_offset);
    ClassDB::bind_method(D_METHOD("get_offset", "side"), &Control::get_offset);
    // One setter and getter serve four properties: the index given here arrives as `side`, so
    // `anchor_right` calls `_set_anchor` with 2. The methods are bound first because a property
    // refers to them by name.
    for (int side = 0; side < side_count; ++side) {
        ADD_PROPERTYI(PropertyInfo(Variant::FLOAT, String("anchor_") + side_names[side]), "_set_anchor",
                      "get_anchor", side);
        ADD_PROPERTYI(PropertyInfo(Variant::FLOAT, String("offset_") + side_names[side]), "set_offset",
                      "get_offset", side);
    }
    ClassDB::bind_method(D_METHOD("get_position"), &Control::get_position);
    ClassDB::bind_method(D_METHOD("get_size"), &Control::get_size);
    ClassDB::bind_method(D_METHOD("has_focus"), &Control::has_focus);
    ClassDB::bind_method(D_METHOD("grab_focus"), &Control::grab_focus);

    using host::bind_property;
    bind_property(Variant::INT, "grow_horizontal", &Control::set_h_grow_direction,
                  &Control::get_h_grow_direction, {"set_h_grow_direction", "get_h_grow_direction"});
    bind_property(Variant::INT, "grow_vertical", &Control::set_v_grow_direction,
                  &Control::get_v_grow_direction, {"set_v_grow_direction", "get_v_grow_direction"});
    bind_property(Variant::VECTOR2, "custom_minimum_size", &Control::set_custom_minimum_size,
                  &Control::get_custom_minimum_size);
    bind_property(Variant::BOOL, "clip_contents", &Control::set_clip_contents, &Control::is_clipping_contents,
                  {.getter = "is_clipping_contents"});
    bind_property(Variant::INT, "focus_mode", &Control::set_focus_mode, &Control::get_focus_mode);
    bind_property(Variant::INT, "mouse_filter", &Control::set_mouse_filter, &Control::get_mouse_filter);
    bind_property(Variant::STRING, "tooltip_text", &Control::set_tooltip_text, &Control::get_tooltip_text);
    bind_property(Variant::INT, "mouse_default_cursor_shape", &Control::set_default_cursor_shape,
                  &Control::get_default_cursor_shape,
                  {"set_default_cursor_shape", "get_default_cursor_shape"});
    for (const char* name : {"resized", "mouse_entered", "mouse_exited", "focus_entered", "focus_exited"}) {
        ADD_SIGNAL(MethodInfo(name));
    }
    ADD_SIGNAL(MethodInfo("gui_input", PropertyInfo(Variant::OBJECT, "event")));
}

} // namespace godot
