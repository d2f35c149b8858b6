// Drawing one node of a finished tree.
#pragma once

#include "gui/draw_batch.hpp"
#include "gui/node.hpp"

namespace wh {

/// Draws the node into a pooled item under `parent`, and returns that item. The host draws a custom node's
/// content into it, and any node's children under it, so that clips and transforms reach the whole subtree.
godot::RID gui_draw_node(const GuiNode& node, DrawBatch& batch, const godot::RID& parent);

} // namespace wh
