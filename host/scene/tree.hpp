// The life of nodes: joining and leaving the tree, the frame, and the order in which callbacks arrive.
#pragma once

#include "scene/handle.hpp"

#include <godot_cpp/classes/node.hpp>

#include <optional>
#include <vector>

namespace host {

class Tree {
public:
    /// Parents enter before their children, and get ready after them.
    static void enter(godot::Node& node, godot::SceneTree& tree);
    /// Children leave before their parent, last to first.
    static void leave(godot::Node& node);
    /// `root` and its descendants, each parent before its children.
    static std::vector<Handle<godot::Node>> in_order(godot::Node& root);
    /// Valid until the node's children change.
    static const std::vector<godot::Node*>& children(const godot::Node& node) { return node.children_; }

    static void process_nodes(godot::SceneTree& tree, double delta);
    static void process_timers(godot::SceneTree& tree, double delta);
    static void free_queued(godot::SceneTree& tree);
    /// Set once the program has asked to quit.
    static std::optional<int> exit_code(const godot::SceneTree& tree);
    /// Whether a request to close the main window ends the program.
    static bool accepts_quit(const godot::SceneTree& tree);
    /// Frees every node, while the tree itself can still be reached.
    static void finish(godot::SceneTree& tree);

private:
    static void propagate_enter(godot::Node& node, godot::SceneTree& tree);
    static void propagate_ready(godot::Node& node);
};

} // namespace host
