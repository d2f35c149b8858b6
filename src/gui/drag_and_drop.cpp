/*
 * A payload hung on a node marks it as a drag source, a drop target or both. The queries read the
 * held node and the target from the previous tree, whose rectangles are final, and compare them
 * with the pointer. Floating works on the current tree instead, and runs from `gui_end_frame` once
 * layout has placed the nodes.
 */
#include "gui/containers.hpp"
#include "gui/interaction.hpp"
#include "gui/internal.hpp"

using namespace godot;

namespace wh {
namespace {

GuiDragPayload& payload_of(GuiContext& ctx, GuiNode& node) {
    // Both roles share one payload, so the second call must keep what the first has written.
    if (!node.drag) {
        node.drag = &gui_arena_new<GuiDragPayload>(ctx.arena);
    }
    return *node.drag;
}

float middle(const GuiNode& node, GuiAxis axis) {
    return node.rect.position[axis] + node.rect.size[axis] / 2;
}

// How many siblings, from `first` on, have their middles at or before the pointer.
int32_t passed_forward(const GuiNode* first, GuiAxis axis, float pointer) {
    int32_t count = 0;
    // Stops at the first middle beyond the pointer, so siblings must lie in order along the axis:
    // for middles 10, 30, 50 and pointer 35 it counts 2.
    for (const GuiNode* node = first; node && middle(*node, axis) <= pointer; node = node->next) {
        ++count;
    }
    return count;
}

// How many siblings, from `last` back, have their middles at or after the pointer.
int32_t passed_backward(const GuiNode* last, GuiAxis axis, float pointer) {
    int32_t count = 0;
    for (const GuiNode* node = last; node && middle(*node, axis) >= pointer; node = node->prev) {
        ++count;
    }
    return count;
}

int32_t insertion_index(const GuiContext& ctx, const GuiNode& target, GuiAxis axis) {
    const float pointer = ctx.mouse[axis];
    const GuiNode* held = ctx.held[GUI_LEFT];
    if (!held || held->parent != &target) {
        return passed_forward(target.first_child, axis, pointer);
    }
    const int32_t back = passed_backward(held->prev, axis, pointer);
    // The held node is not counted, so this is its index after the move. From index 2, passing one
    // later sibling gives 3 and passing one earlier sibling gives 1.
    return ctx.drag_index + (back > 0 ? -back : passed_forward(held->next, axis, pointer));
}

} // namespace

GuiInteraction gui_drag_source(GuiContext& ctx, GuiNode& node, uint64_t kind, uint64_t data,
                               GuiDragLook look) {
    GuiDragPayload& payload = payload_of(ctx, node);
    payload.source = true;
    payload.follow_mouse = look == GuiDragLook::FollowMouse;
    payload.kind = kind;
    payload.data = data;
    return gui_interact_named(ctx, node, "");
}

void gui_accept_drops(GuiContext& ctx, GuiNode& node, uint64_t kind, uint64_t data) {
    GuiDragPayload& payload = payload_of(ctx, node);
    payload.accept_kind = kind;
    payload.accept_data = data;
}

const GuiDragPayload* gui_dragged_payload(const GuiContext& ctx) {
    return ctx.dragging && ctx.held[GUI_LEFT] ? ctx.held[GUI_LEFT]->drag : nullptr;
}

std::optional<GuiDrop> gui_drop_index(const GuiContext& ctx, uint64_t kind) {
    const GuiNode* target = ctx.drop_target;
    if (!target || target->drag->accept_kind != kind) {
        return std::nullopt;
    }
    const auto* box = std::get_if<GuiBoxLayout>(&target->layout);
    return GuiDrop{target->drag->accept_data, box ? insertion_index(ctx, *target, box->axis) : 0};
}

void gui_float_dragged_node(GuiContext& ctx) {
    if (ctx.dragging && ctx.active && ctx.active->drag && ctx.active->drag->follow_mouse) {
        ctx.active->floating = true;
        // Keeps the grabbed spot under the pointer: mouse (120, 80) and grab offset (10, 5) put
        // the node's corner at (110, 75). Any earlier transform is replaced.
        gui_node_transform(ctx, *ctx.active) = {.kind = GuiTransform::PlaceAt,
                                                .offset = ctx.mouse - ctx.grab_offset};
    }
}

} // namespace wh
