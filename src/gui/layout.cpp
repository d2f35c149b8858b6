/*
 * Sizes and positions the tree in two passes that share each node's `rect` and `grow`. The measure
 * pass goes from the leaves up: it settles the sizes that don't depend on the parent, and records
 * in `grow` which ones do. The place pass then goes from the root down, gives the growing nodes
 * their size out of the parent's rectangle, and sets positions. It relies on the measured sizes,
 * and on the root's own rectangle being set before it starts.
 */
#include "gui/internal.hpp"

#include <algorithm>

using namespace godot;

namespace wh {
namespace {

constexpr GuiAxis both_axes[] = {GUI_X, GUI_Y};

// What the measured children of a node come to on one axis.
struct ChildTotals {
    GuiGrow grow; ///< Fill if any child fills; else that of the last child.
    float largest = 0;
    float sum = 0;
    int32_t count = 0;
    bool any_widest = false;
};

ChildTotals total_children(const GuiNode& node, GuiAxis axis) {
    ChildTotals totals;
    for (const GuiNode* child = node.first_child; child; child = child->next) {
        if (totals.grow.kind != GuiGrow::Fill) {
            // The weights add up, so children of 0.3 and 0.2 of the space make a fitting parent
            // ask for 0.5. Once a child fills, the rest no longer matter.
            totals.grow = {child->grow[axis].kind, totals.grow.weight + child->grow[axis].weight};
        }
        totals.largest = std::max(totals.largest, child->rect.size[axis]);
        totals.sum += child->rect.size[axis];
        totals.any_widest |= child->size[axis].mode == GUI_SIZE_WIDEST;
        ++totals.count;
    }
    return totals;
}

void widen_children(GuiNode& node, GuiAxis axis, ChildTotals& totals) {
    for (GuiNode* child = node.first_child; child; child = child->next) {
        if (child->size[axis].mode == GUI_SIZE_WIDEST) {
            // Keeps the sum true for content_size: with sizes 30 and 50, widening the first turns
            // 80 into 100.
            totals.sum += totals.largest - std::exchange(child->rect.size[axis], totals.largest);
        }
    }
}

Vector2 total_of(const GuiInsets& insets) {
    return {insets.left + insets.right, insets.top + insets.bottom};
}

float content_size(const GuiNode& node, GuiAxis axis, const ChildTotals& totals) {
    // Without this, a box with no children would come out at minus one spacing.
    if (!node.first_child) {
        return 0;
    }
    if (const auto* margins = std::get_if<GuiMargins>(&node.layout)) {
        return node.first_child->rect.size[axis] + total_of(margins->insets)[axis];
    }
    if (const auto* box = std::get_if<GuiBoxLayout>(&node.layout)) {
        // Children of 20, 30 and 40 with a spacing of 5 come to 90 + 10 = 100 along the box, and
        // to 40 across it.
        return axis == box->axis ? totals.sum + box->spacing * static_cast<float>(totals.count - 1)
                                 : totals.largest;
    }
    return 0;
}

void measure_axis(GuiNode& node, GuiAxis axis) {
    ChildTotals totals = total_children(node, axis);
    if (totals.any_widest) {
        widen_children(node, axis, totals);
    }
    // A node with an aspect ignores its size modes: it fills both axes first, and put_into then
    // shortens one of them.
    const GuiSize size = node.aspect ? gui_fill : node.size[axis];
    switch (size.mode) {
    case GUI_SIZE_FIT:
        node.grow[axis] = totals.grow;
        // 0 holds the place until the parent hands out the real size.
        node.rect.size[axis] = totals.grow.kind == GuiGrow::None ? content_size(node, axis, totals) : 0;
        break;
    case GUI_SIZE_WIDEST:
        // `grow` stays None here, so a child that fills doesn't make this node grow, and counts as
        // 0 in its size.
        node.rect.size[axis] = content_size(node, axis, totals);
        break;
    case GUI_SIZE_FIXED:
        node.rect.size[axis] = size.value;
        break;
    case GUI_SIZE_FILL:
        node.grow[axis] = {GuiGrow::Fill};
        break;
    case GUI_SIZE_PERCENT:
        node.grow[axis] = {GuiGrow::Percent, size.value};
        break;
    }
}

void grow_on_axis(GuiNode& child, GuiAxis axis, float fill_size, float available) {
    if (child.grow[axis].kind == GuiGrow::Fill) {
        child.rect.size[axis] = fill_size;
    } else if (child.grow[axis].kind == GuiGrow::Percent) {
        child.rect.size[axis] = available * child.grow[axis].weight;
    }
}

// Sizes a child that has all of `area` to itself, and puts it at the area's top left.
void put_into(GuiNode& child, Rect2 area) {
    child.rect.position = area.position;
    for (const GuiAxis axis : both_axes) {
        grow_on_axis(child, axis, area.size[axis], area.size[axis]);
    }
    if (!child.aspect) {
        return;
    }
    // In an area of 200 by 100, an aspect of 4 would need a width of 400, so the height drops to
    // 200 / 4 = 50. An aspect of 1 fits by height and becomes 100 by 100.
    if (*child.aspect * area.size.y > area.size.x) {
        child.rect.size.y = area.size.x / *child.aspect;
    } else {
        child.rect.size.x = *child.aspect * area.size.y;
    }
}

// The part of the spare room that goes before a child: none of it, half or all.
float share_before(int start_center_or_end) {
    return static_cast<float>(start_center_or_end) / 2;
}

void place_children(GuiNode& node, const GuiOverlay&) {
    for (GuiNode* child = node.first_child; child; child = child->next) {
        put_into(*child, node.rect);
    }
}

void place_children(GuiNode& node, const GuiMargins& margins) {
    constexpr int columns = 3;
    GuiNode& child = *node.first_child;
    const Rect2 inner(node.rect.position + Vector2(margins.insets.left, margins.insets.top),
                      node.rect.size - total_of(margins.insets));
    put_into(child, inner);
    // Relies on the order of Align, three to a row: Right is 5, so column 5 % 3 = 2 puts all the
    // spare width before the child, and row 5 / 3 = 1 half the spare height.
    const int align = static_cast<int>(margins.align);
    child.rect.position += (inner.size - child.rect.size) *
                           Vector2(share_before(align % columns), share_before(align / columns));
}

// How a box divides its length.
struct BoxShares {
    float available; ///< Without the spacing.
    float fill;      ///< For each child that fills.
};

BoxShares share_out(const GuiNode& node, const GuiBoxLayout& box) {
    float fixed = 0;
    float fraction = 0;
    int32_t fills = 0;
    int32_t count = 0;
    for (const GuiNode* child = node.first_child; child; child = child->next, ++count) {
        const GuiGrow grow = child->grow[box.axis];
        fixed += grow.kind == GuiGrow::None ? child->rect.size[box.axis] : 0;
        fraction += grow.kind == GuiGrow::Percent ? grow.weight : 0;
        fills += grow.kind == GuiGrow::Fill ? 1 : 0;
    }
    const float available = node.rect.size[box.axis] - box.spacing * static_cast<float>(count - 1);
    // With a length of 100, a spacing of 10 and three children, one of 20 pixels, one of a quarter
    // and one that fills, 80 is available and the last gets 80 - 20 - 20 = 40. The max avoids a
    // division by zero when none fills.
    return {available, (available - fixed - fraction * available) / static_cast<float>(std::max(fills, 1))};
}

void place_children(GuiNode& node, const GuiBoxLayout& box) {
    const GuiAxis across = box.axis == GUI_X ? GUI_Y : GUI_X;
    const float breadth = node.rect.size[across];
    const BoxShares shares = share_out(node, box);
    Vector2 position = node.rect.position;
    for (GuiNode* child = node.first_child; child; child = child->next) {
        grow_on_axis(*child, box.axis, shares.fill, shares.available);
        grow_on_axis(*child, across, breadth, breadth);
        child->rect.position = position;
        // Comes after the child has grown: one that fills the breadth leaves nothing to share,
        // whatever the alignment.
        child->rect.position[across] +=
            (breadth - child->rect.size[across]) * share_before(static_cast<int>(box.align));
        position[box.axis] += child->rect.size[box.axis] + box.spacing;
    }
}

void place_children(GuiNode& node, GuiOffset& offset) {
    GuiNode& child = *node.first_child;
    put_into(child, node.rect);
    const float length = node.rect.size[offset.axis];
    const float spare = length - child.rect.size[offset.axis];
    if (offset.unit == GuiOffset::Scroll) {
        // A child of 300 in a node of 100 has a spare of -200, so the amount stays between -200
        // and 0. A child that fits is held at 0. The limited amount is kept in the node's layout.
        offset.amount = std::min(std::max(spare, offset.amount), 0.0f);
    }
    const float unit = offset.unit == GuiOffset::OfParent      ? length
                       : offset.unit == GuiOffset::OfFreeSpace ? spare
                                                               : 1;
    child.rect.position[offset.axis] += offset.amount * unit;
}

void place_children(GuiNode& node, const GuiPopup& popup) {
    GuiNode& child = *node.first_child;
    for (const GuiAxis axis : both_axes) {
        const float spare = node.rect.size[axis] - child.rect.size[axis];
        // In a node from 0 to 800, a child 200 wide asked for at 700 moves back to 600. One with
        // no room to spare stays where it was asked for.
        child.rect.position[axis] =
            spare > 0 ? std::min(popup.at[axis], node.rect.position[axis] + spare) : popup.at[axis];
    }
}

} // namespace

void gui_layout_measure(GuiNode& node) {
    for (GuiNode* child = node.first_child; child; child = child->next) {
        gui_layout_measure(*child);
    }
    for (const GuiAxis axis : both_axes) {
        measure_axis(node, axis);
    }
}

void gui_layout_place(GuiNode& node) {
    // The layouts that use only the first child dereference it unchecked, and count on this
    // return.
    if (!node.first_child) {
        return;
    }
    std::visit([&](auto& layout) { place_children(node, layout); }, node.layout);
    for (GuiNode* child = node.first_child; child; child = child->next) {
        gui_layout_place(*child);
    }
}

} // namespace wh
