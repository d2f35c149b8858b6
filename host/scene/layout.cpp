/*
 * Computes each control's rectangle from its parent's area, and passes changes on to the canvas,
 * the widgets and the control's descendants. `update` and `update_descendants` call each other
 * down the tree, and a branch ends at a control whose size stays the same. `fit` works the other
 * way, from a wanted rectangle back to anchors or offsets, and then runs `update`.
 */
#include "scene/layout.hpp"

#include "scene/services.hpp"
#include "scene/tree.hpp"

#include <utility>

using namespace godot;

namespace host {
namespace {

/// A control's sides are numbered left, top, right, bottom: an axis, then the same axis plus this.
constexpr int to_far_side = 2;

/// How much of the missing length is added before a control that is too small.
float share_before(Control::GrowDirection direction) {
    return direction == Control::GROW_DIRECTION_BEGIN  ? 1
           : direction == Control::GROW_DIRECTION_BOTH ? 0.5f
                                                       : 0;
}

} // namespace

Rect2 Layout::anchored_rect(const Control& control) {
    const Vector2 area = control.get_parent_area_size();
    const Vector2 minimum = control.get_combined_minimum_size();
    Rect2 rect;
    for (const int axis : {0, 1}) {
        const auto edge = [&](int side) {
            return control.anchors_[side] * area[axis] + control.offsets_[side];
        };
        // In an area 100 wide, anchors 0 and 1 with offsets 10 and -10 give edges 10 and 90, so a
        // length of 80. A minimum of 100 lacks 20; growing both ways puts half before, so the
        // control starts at 0.
        const float length = edge(axis + to_far_side) - edge(axis);
        rect.size[axis] = std::max(length, minimum[axis]);
        rect.position[axis] = edge(axis) - (rect.size[axis] - length) * share_before(control.grow_[axis]);
    }
    return rect;
}

void Layout::update(Control& control) {
    const Rect2 before = std::exchange(control.rect_, anchored_rect(control));
    if (control.rect_ != before) {
        Canvas::Item* item = services().canvas.edit(control.get_canvas_item());
        item->transform = Transform2D().translated(control.rect_.position);
        item->custom_rect = Rect2(Vector2(), control.rect_.size);
    }
    // Outside the tree the rectangle is stored, but nobody is told.
    if (!control.is_inside_tree() || control.rect_ == before) {
        return;
    }
    // Descendants move along on the screen even when their own rectangles stay the same.
    for (const Handle<Node>& moved : Tree::in_order(control)) {
        services().widgets.changed(*moved.get());
    }
    // Anchors depend on the parent's size and not on its position. The descendants are placed
    // first, so a resize handler finds them in their new places.
    if (control.rect_.size != before.size) {
        update_descendants(control);
        control.notification(Control::NOTIFICATION_RESIZED);
    }
}

void Layout::fit(Control& control, const Rect2& rect, bool keep_offsets) {
    const Vector2 area = control.get_parent_area_size();
    // The anchors are found by dividing by the area.
    ERR_FAIL_COND_MSG(keep_offsets && (area.x == 0 || area.y == 0),
                      "Can't anchor in a parent that has no area.");
    for (const int side : {SIDE_LEFT, SIDE_TOP, SIDE_RIGHT, SIDE_BOTTOM}) {
        const int axis = side % to_far_side;
        const float edge = rect.position[axis] + (side < to_far_side ? 0 : rect.size[axis]);
        if (keep_offsets) {
            control.anchors_[side] = (edge - control.offsets_[side]) / area[axis];
        } else {
            // For an edge at 60 in an area of 200, an anchor of 0.5 gives the offset -40. In the
            // other branch, an offset of 10 gives the anchor 0.25.
            control.offsets_[side] = edge - control.anchors_[side] * area[axis];
        }
    }
    update(control);
}

void Layout::resize_window(Window& window, Vector2i size) {
    if (std::exchange(window.size_, size) != size) {
        update_descendants(window);
        window.emit_signal("size_changed");
    }
}

void Layout::update_descendants(Node& node) {
    for (int32_t index = 0; index < node.get_child_count(); ++index) {
        Node* child = node.get_child(index);
        if (Control* control = Object::cast_to<Control>(child)) {
            update(*control);
        } else {
            // A node that is no control has no rectangle, so the search goes on to the controls
            // below it.
            update_descendants(*child);
        }
    }
}

} // namespace host
