// Making nodes, and the scopes that put the nodes made next inside them.
#pragma once

#include "gui/context.hpp"

#include <optional>

namespace wh {

/// An open container: while it lives, new nodes become children of its node.
class [[nodiscard]] GuiScope {
public:
    GuiScope(GuiContext& ctx, GuiNode& node)
        : ctx_(ctx), node_(node), outer_(std::exchange(ctx.parent, &node)) {}
    ~GuiScope() { ctx_.parent = outer_; }
    GuiScope(const GuiScope&) = delete;
    GuiScope& operator=(const GuiScope&) = delete;

    GuiNode& operator*() const { return node_; }
    GuiNode* operator->() const { return &node_; }

private:
    GuiContext& ctx_;
    GuiNode& node_;
    GuiNode* outer_;
};

/// Appends a node to the children of `parent`.
GuiNode& gui_node_alloc(FrameArena& arena, GuiNode& parent, GuiId id = 0);

/// Appends a node to the open container: an overlay that fits its children and shows nothing.
GuiNode& gui_make_node(GuiContext& ctx, GuiId id = 0);

/// Appends such a node and opens it.
GuiScope gui_begin_node(GuiContext& ctx, GuiId id = 0);

/// A column and a row. Without a spacing they take the context's.
GuiScope gui_begin_vbox(GuiContext& ctx, CrossAlign align = CrossAlign::Start,
                        std::optional<float> spacing = {});
GuiScope gui_begin_hbox(GuiContext& ctx, CrossAlign align = CrossAlign::Start,
                        std::optional<float> spacing = {});

/// A container for one child.
GuiScope gui_begin_margin(GuiContext& ctx, GuiInsets insets, Align align = Align::TopLeft);

/// Gives the node a fresh transform, for the caller to fill in.
GuiTransform& gui_node_transform(GuiContext& ctx, GuiNode& node);

/// A row of a pane, a `gui_h_split_handle` and another pane. The first pane is `initial` pixels wide until
/// the user drags the handle; a split that misses a build starts over.
GuiScope gui_h_split(GuiContext& ctx, float initial);

/// The next pane of the open split.
GuiScope gui_split_pane(GuiContext& ctx);

/// The size that the node's content asks for, for a node whose scope has ended and whose size along an axis
/// does not grow into its parent's; 0 along an axis where it does. Layout works it out again at the frame's
/// end.
godot::Vector2 gui_measure(GuiNode& node);

/// Makes the node a clipped view of its first child that the wheel scrolls. With `stick_to_end` it shows the
/// child's bottom, and later builds go on from there. One that misses a build is back at the top.
/// Returns how far down it wants to be, in pixels; layout then limits that to what the child's height allows.
float gui_v_scroll(GuiContext& ctx, GuiNode& node, bool stick_to_end = false);

} // namespace wh
