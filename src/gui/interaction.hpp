// What the pointer is doing to a node: hover, press, hold and release, double clicks, drag and drop.
// It is all read from the previous tree, so a node can be touched from its second build on.
#pragma once

#include "gui/context.hpp"

#include <optional>
#include <string_view>

namespace wh {

enum GuiInteractionFlag : uint32_t { GUI_HOVERED = 1, GUI_HELD = 2, GUI_PRESSED = 4, GUI_RELEASED = 8 };

/// Only the left button presses, holds and releases. While either holds a node, no other node is hovered.
struct GuiInteraction {
    uint32_t flags = 0;

    /// Also true for as long as the node is held, wherever the pointer goes.
    bool hovered() const { return (flags & GUI_HOVERED) != 0; }
    /// True in exactly one build of each click. Buttons act on this.
    bool pressed() const { return (flags & GUI_PRESSED) != 0; }
    /// From the press until just before the release.
    bool held() const { return (flags & GUI_HELD) != 0; }
    /// Held, in the builds after that of the press.
    bool still_held() const { return held() && !pressed(); }
    /// True in exactly one build of each click, whether or not the pointer is still over the node.
    bool released() const { return (flags & GUI_RELEASED) != 0; }
};

/// Makes the node clickable, gives it an id from `seed` unless it has one, and says what is done to it.
GuiInteraction gui_interact(GuiContext& ctx, GuiNode& node, GuiId seed);
GuiInteraction gui_interact_named(GuiContext& ctx, GuiNode& node, std::string_view name);

/// Whether the node, which may be null, has the pointer: either button holds it or has just released it, or
/// it is hovered while nothing is held.
bool gui_node_is_engaged(const GuiContext& ctx, const GuiNode* node);

/// Whether this build's event is the second press of a double click on the node.
bool gui_double_clicked(const GuiContext& ctx, const GuiNode& node);

/// Whether two nodes, of any builds, stand for the same widget. False when `other` is null.
bool gui_same_widget(const GuiNode& node, const GuiNode* other);

/// The topmost node of its sort under the point, or null. Nothing is hit outside its parent.
GuiNode* gui_hit_clickable(GuiNode* node, godot::Vector2 point);
GuiNode* gui_hit_scrollable(GuiNode* node, godot::Vector2 point);
GuiNode* gui_hit_drop_target(GuiNode* node, godot::Vector2 point);

enum class GuiDragLook { StayInPlace, FollowMouse };

/// Lets the node be dragged. It is `held()` during the drag and `released()` at the drop.
GuiInteraction gui_drag_source(GuiContext& ctx, GuiNode& node, uint64_t kind, uint64_t data,
                               GuiDragLook look);

/// Makes the node a drop target for `gui_drop_index(ctx, kind)`. `kind` is not 0.
void gui_accept_drops(GuiContext& ctx, GuiNode& node, uint64_t kind, uint64_t data = 0);

/// What is being dragged, once it has moved far enough; else null. It is the same throughout a build.
const GuiDragPayload* gui_dragged_payload(const GuiContext& ctx);

struct GuiDrop {
    uint64_t accept_data = 0;
    /// Where the held node would end up among the target's children; 0 when the target is not a box.
    int32_t index = 0;
};

/// Where a drop would land, when the topmost drop target under the pointer accepts `kind`.
std::optional<GuiDrop> gui_drop_index(const GuiContext& ctx, uint64_t kind);

} // namespace wh
