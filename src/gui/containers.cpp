/*
 * Nodes are allocated in the frame's arena and linked behind the open container's last child, then
 * returned bare or in a `GuiScope` that opens them. The box and margin helpers differ only in the
 * layout they store. The split and the scroll view also find themselves by id in the previous tree
 * and copy their state from there, so they need their id before that lookup.
 */
#include "gui/containers.hpp"

#include "gui/ids.hpp"
#include "gui/internal.hpp"

#include <limits>

using namespace godot;

namespace wh {
namespace {

GuiScope begin_layout(GuiContext& ctx, const GuiLayout& layout) {
    GuiNode& node = gui_make_node(ctx);
    node.layout = layout;
    return {ctx, node};
}

// The offset shifts the content and is negative once scrolled down, so up is positive: with a
// factor of 1 it takes -60 to -30.
float wheel_movement(const GuiInput& input) {
    constexpr float pixels_per_step = 30;
    if (input.is_press(MOUSE_BUTTON_WHEEL_UP)) {
        return input.factor * pixels_per_step;
    }
    return input.is_press(MOUSE_BUTTON_WHEEL_DOWN) ? -input.factor * pixels_per_step : 0;
}

// Where the scroll area stood in the previous build, moved by the wheel. Layout keeps it within its content.
float scroll_offset(const GuiContext& ctx, GuiId id) {
    const GuiNode* view = gui_find_prev_node(ctx, id);
    const auto* offset = view ? std::get_if<GuiOffset>(&view->layout) : nullptr;
    if (!offset) {
        return 0;
    }
    // Both pointers lead into the previous tree, so comparing addresses is valid here.
    return offset->amount + (ctx.hovered_scrollable == view ? wheel_movement(ctx.input) : 0);
}

} // namespace

GuiNode& gui_node_alloc(FrameArena& arena, GuiNode& parent, GuiId id) {
    GuiNode& node = gui_arena_new<GuiNode>(arena);
    node.id = id;
    node.parent = &parent;
    // `prev` takes the old last child, or null for a first child, in which case the next line sets
    // `first_child` instead of a sibling's `next`.
    node.prev = std::exchange(parent.last_child, &node);
    (node.prev ? node.prev->next : parent.first_child) = &node;
    return node;
}

GuiNode& gui_make_node(GuiContext& ctx, GuiId id) {
    return gui_node_alloc(ctx.arena, *ctx.parent, id);
}

GuiScope gui_begin_node(GuiContext& ctx, GuiId id) {
    return {ctx, gui_make_node(ctx, id)};
}

GuiScope gui_begin_vbox(GuiContext& ctx, CrossAlign align, std::optional<float> spacing) {
    return begin_layout(ctx, GuiBoxLayout{GUI_Y, align, spacing.value_or(ctx.spacing_v)});
}

GuiScope gui_begin_hbox(GuiContext& ctx, CrossAlign align, std::optional<float> spacing) {
    return begin_layout(ctx, GuiBoxLayout{GUI_X, align, spacing.value_or(ctx.spacing_h)});
}

GuiScope gui_begin_margin(GuiContext& ctx, GuiInsets insets, Align align) {
    return begin_layout(ctx, GuiMargins{insets, align});
}

GuiTransform& gui_node_transform(GuiContext& ctx, GuiNode& node) {
    node.transform = &gui_arena_new<GuiTransform>(ctx.arena);
    return *node.transform;
}

GuiScope gui_h_split(GuiContext& ctx, float initial) {
    GuiNode& split = gui_make_node(ctx);
    split.layout = GuiBoxLayout{GUI_X, CrossAlign::Center, 0};
    split.id = gui_id_by_place(split, gui_hash("::h_split"));
    const GuiNode* before = gui_find_prev_node(ctx, split.id);
    split.split_position = before ? before->split_position.value_or(initial) : initial;
    return {ctx, split};
}

GuiScope gui_split_pane(GuiContext& ctx) {
    GuiNode& pane = gui_make_node(ctx).fill_parent();
    // Only the split's first child takes the stored width; later panes keep filling what is left.
    if (!pane.prev && pane.parent->split_position) {
        pane.set_width(*pane.parent->split_position);
    }
    return {ctx, pane};
}

Vector2 gui_measure(GuiNode& node) {
    gui_layout_measure(node);
    return node.rect.size;
}

float gui_v_scroll(GuiContext& ctx, GuiNode& node, bool stick_to_end) {
    gui_assign_id(ctx, node, gui_hash(""));
    // The lowest float lies beyond any content, and layout pulls it back to the bottom.
    const float offset = stick_to_end ? std::numeric_limits<float>::lowest() : scroll_offset(ctx, node.id);
    node.clip = true;
    node.scrollable = true;
    node.layout = GuiOffset{GUI_Y, GuiOffset::Scroll, offset};
    return -offset;
}

} // namespace wh
