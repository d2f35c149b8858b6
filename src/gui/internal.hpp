// What the toolkit's own files share, and its users have no need of.
#pragma once

#include "gui/context.hpp"

namespace wh {

/// Works out, children first, how each node grows and the size of those that don't.
void gui_layout_measure(GuiNode& node);

/// Hands out space and positions, parents first. The tree has been measured.
void gui_layout_place(GuiNode& node);

/// At the start of a frame: applies the event to what is under the pointer in the previous tree.
void gui_route_input(GuiContext& ctx);

/// At the end of a frame: lifts a dragged node that follows the pointer out of the tree's drawing order.
void gui_float_dragged_node(GuiContext& ctx);

/// At the end of a frame: moves the text fields' controls into place, and frees those no longer built.
void gui_settle_line_edits(GuiContext& ctx);

/// Reports a fault of the host's set-up, which every build would otherwise report again.
void gui_report_once(bool& reported, const char* message);

} // namespace wh
