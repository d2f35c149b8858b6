/*
 * Turns one input event into hover, hold, release and drag state in the context, and then tells a
 * widget which of it applies to its node. gui_route_input has to run before the widgets are built:
 * it hit-tests the previous tree and leaves pointers to that tree's nodes in the context.
 * gui_interact then matches the node under construction to those by id, since the two are
 * different objects.
 */
#include "gui/interaction.hpp"

#include "gui/ids.hpp"
#include "gui/internal.hpp"

using namespace godot;

namespace wh {
namespace {

bool contains(const GuiNode& node, Vector2 point) {
    if (node.hit_test) {
        return node.hit_test(point, node.rect);
    }
    // Not Rect2::has_point, which complains of the negative sizes that a very small window leads to.
    const Vector2 start = node.rect.position;
    const Vector2 end = start + node.rect.size;
    return point.x >= start.x && point.y >= start.y && point.x < end.x && point.y < end.y;
}

GuiNode* hit(GuiNode* node, Vector2 point, bool (*qualifies)(const GuiNode&)) {
    if (!node || !contains(*node, point)) {
        return nullptr;
    }
    // Later siblings lie on top, so they are asked first. A subtree that has the point but no
    // qualifying node yields null, and the search goes on to the siblings beneath: a plain text
    // over a button doesn't block it.
    for (GuiNode* child = node->last_child; child; child = child->prev) {
        if (GuiNode* found = hit(child, point, qualifies)) {
            return found;
        }
    }
    return qualifies(*node) ? node : nullptr;
}

void follow_held_nodes(GuiContext& ctx) {
    for (GuiNode*& held : ctx.held) {
        // The pointer is from an older tree, so the widget is looked up again by its id.
        held = held ? gui_find_prev_node(ctx, held->id) : nullptr;
    }
    ctx.released = {};
    ctx.active = nullptr;
}

void find_nodes_under_pointer(GuiContext& ctx) {
    ctx.hovered = gui_hit_clickable(ctx.prev_root, ctx.mouse);
    ctx.hovered_scrollable = gui_hit_scrollable(ctx.prev_root, ctx.mouse);
    // A drop that was handled leaves no drop target for this one event; the exchange clears the
    // flag for the next.
    const bool just_dropped = std::exchange(ctx.drop_handled, false);
    ctx.drop_target = just_dropped ? nullptr : gui_hit_drop_target(ctx.prev_root, ctx.mouse);
}

void apply_button(GuiContext& ctx, GuiButton slot, MouseButton button) {
    if (ctx.input.is_press(button)) {
        ctx.held[slot] = ctx.hovered;
    } else if (ctx.input.is_release(button)) {
        // Reports the node that took the press, wherever the pointer is by now.
        ctx.released[slot] = std::exchange(ctx.held[slot], nullptr);
    }
}

void track_left_hold(GuiContext& ctx) {
    constexpr float drag_threshold = 5;
    const GuiNode* held = ctx.held[GUI_LEFT];
    if (ctx.input.is_release(MOUSE_BUTTON_LEFT)) {
        ctx.dragging = false;
    }
    if (held && ctx.input.is_press(MOUSE_BUTTON_LEFT)) {
        ctx.press_pos = ctx.mouse;
        ctx.grab_offset = ctx.mouse - held->rect.position;
    }
    if (held && held->drag && held->drag->source) {
        ctx.drag_index = 0;
        for (const GuiNode* sibling = held->prev; sibling; sibling = sibling->prev) {
            ++ctx.drag_index;
        }
        // The squares are compared: a move by (3, 4) gives 25, which is not yet a drag, and (4, 4)
        // gives 32, which is. Coming back to the start doesn't undo it; only the release does.
        ctx.dragging |= ctx.press_pos.distance_squared_to(ctx.mouse) > drag_threshold * drag_threshold;
    }
}

bool is_held_or_released(const GuiContext& ctx, const GuiNode& node, GuiButton button) {
    return gui_same_widget(node, ctx.held[button]) || gui_same_widget(node, ctx.released[button]);
}

} // namespace

GuiNode* gui_hit_clickable(GuiNode* node, Vector2 point) {
    return hit(node, point, [](const GuiNode& candidate) { return candidate.clickable; });
}

GuiNode* gui_hit_scrollable(GuiNode* node, Vector2 point) {
    return hit(node, point, [](const GuiNode& candidate) { return candidate.scrollable; });
}

GuiNode* gui_hit_drop_target(GuiNode* node, Vector2 point) {
    return hit(node, point,
               [](const GuiNode& candidate) { return candidate.drag && candidate.drag->accept_kind != 0; });
}

void gui_route_input(GuiContext& ctx) {
    follow_held_nodes(ctx);
    find_nodes_under_pointer(ctx);
    apply_button(ctx, GUI_LEFT, MOUSE_BUTTON_LEFT);
    apply_button(ctx, GUI_RIGHT, MOUSE_BUTTON_RIGHT);
    track_left_hold(ctx);

    const bool press = ctx.input.type == GuiInputType::Press;
    ctx.rebuild |= press || ctx.input.type == GuiInputType::Release;
    // Only pending: gui_interact withdraws it when a widget built under ctx.menu_keep_open turns
    // out to be hovered.
    ctx.menu_close_pending |= press && ctx.menu_owner != 0;
}

bool gui_same_widget(const GuiNode& node, const GuiNode* other) {
    return other && node.id != 0 && other->id == node.id;
}

bool gui_node_is_engaged(const GuiContext& ctx, const GuiNode* node) {
    if (!node) {
        return false;
    }
    const bool nothing_held = !ctx.held[GUI_LEFT] && !ctx.held[GUI_RIGHT];
    return is_held_or_released(ctx, *node, GUI_LEFT) || is_held_or_released(ctx, *node, GUI_RIGHT) ||
           (nothing_held && gui_same_widget(*node, ctx.hovered));
}

GuiInteraction gui_interact(GuiContext& ctx, GuiNode& node, GuiId seed) {
    gui_assign_id(ctx, node, seed);
    node.clickable = true;

    GuiInteraction interaction;
    // Over a click the flags go from 7 (hovered, held, pressed) to 3 while held, then to 9 at a
    // release over the node, or 8 elsewhere.
    if (gui_same_widget(node, ctx.held[GUI_LEFT])) {
        ctx.active = &node;
        interaction.flags = GUI_HOVERED | GUI_HELD;
        if (ctx.input.is_press(MOUSE_BUTTON_LEFT)) {
            interaction.flags |= GUI_PRESSED;
        }
    } else if (gui_same_widget(node, ctx.hovered) && gui_node_is_engaged(ctx, &node)) {
        // While another node is held, being under the pointer is not enough, unless a button also
        // holds this node or has just let it go.
        interaction.flags = GUI_HOVERED;
    }
    if (gui_same_widget(node, ctx.released[GUI_LEFT])) {
        interaction.flags |= GUI_RELEASED;
    }
    if (ctx.menu_keep_open && interaction.hovered()) {
        ctx.menu_close_pending = false;
    }
    return interaction;
}

GuiInteraction gui_interact_named(GuiContext& ctx, GuiNode& node, std::string_view name) {
    return gui_interact(ctx, node, gui_hash(name));
}

bool gui_double_clicked(const GuiContext& ctx, const GuiNode& node) {
    // Routing has already made the pressed node the held one. The node needs its id by now, or the
    // answer is false.
    return ctx.input.is_press(MOUSE_BUTTON_LEFT) && ctx.input.double_click &&
           gui_same_widget(node, ctx.held[GUI_LEFT]);
}

} // namespace wh
