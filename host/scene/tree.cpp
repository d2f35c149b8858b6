/*
 * Moves nodes into and out of the scene tree, and runs the per-frame work on nodes, timers and
 * queued deletions. Callbacks may add, free or queue objects at nearly any point, so the frame
 * functions walk snapshots, handles or ids instead of the live lists.
 */
#include "scene/tree.hpp"

#include "core/runtime.hpp"
#include "scene/services.hpp"

#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/scene_tree_timer.hpp>
#include <godot_cpp/classes/window.hpp>

#include <algorithm>
#include <utility>

using namespace godot;

namespace host {
namespace {

void append_in_order(Node& node, std::vector<Handle<Node>>& nodes) {
    nodes.emplace_back(&node);
    for (Node* child : Tree::children(node)) {
        append_in_order(*child, nodes);
    }
}

} // namespace

void Tree::enter(Node& node, SceneTree& tree) {
    propagate_enter(node, tree);
    // Under a parent that isn't ready yet the node waits, because the parent's own
    // `propagate_ready` will reach it.
    if (!node.parent_ || node.parent_->was_ready_) {
        propagate_ready(node);
    }
}

void Tree::propagate_enter(Node& node, SceneTree& tree) {
    // Set before the callbacks, so that they can already reach the tree.
    node.tree_ = &tree;
    node.notification(Node::NOTIFICATION_ENTER_TREE);
    node._enter_tree();
    node.emit_signal("tree_entered");
    // A count rather than a flag, so nested walks over the same children can each hold it.
    ++node.children_locks_;
    for (Node* child : node.children_) {
        // A child that a callback has already brought into the tree must not enter twice.
        if (!child->tree_) {
            propagate_enter(*child, tree);
        }
    }
    --node.children_locks_;
}

void Tree::propagate_ready(Node& node) {
    ++node.children_locks_;
    for (Node* child : node.children_) {
        propagate_ready(*child);
    }
    --node.children_locks_;
    // Each node gets ready once, but its children are visited first even if it was ready before,
    // so that newly added ones get their turn.
    if (std::exchange(node.was_ready_, true)) {
        return;
    }
    // Done before `_ready`, so a `_ready` that turns processing off has the last word. The `|=`
    // keeps what was turned on earlier.
    node.processing_ |= overrides(node, "_process");
    node.processing_input_ |= overrides(node, "_input");
    node.processing_shortcut_input_ |= overrides(node, "_shortcut_input");
    node.processing_unhandled_input_ |= overrides(node, "_unhandled_input");
    node._ready();
    node.notification(Node::NOTIFICATION_READY);
    node.emit_signal("ready");
}

void Tree::leave(Node& node) {
    ++node.children_locks_;
    std::for_each(node.children_.rbegin(), node.children_.rend(), [](Node* child) { leave(*child); });
    --node.children_locks_;
    node._exit_tree();
    node.emit_signal("tree_exiting");
    node.notification(Node::NOTIFICATION_EXIT_TREE, true);
    services().widgets.removed(node);
    // Cleared last, as the exit callbacks may still need the tree.
    node.tree_ = nullptr;
}

std::vector<Handle<Node>> Tree::in_order(Node& root) {
    std::vector<Handle<Node>> nodes;
    append_in_order(root, nodes);
    return nodes;
}

void Tree::process_nodes(SceneTree& tree, double delta) {
    tree.emit_signal("process_frame");
    // A snapshot: nodes added during the frame wait for the next one, and those freed or removed
    // meanwhile are skipped.
    for (const Handle<Node>& handle : in_order(*tree.root_)) {
        Node* node = handle.get();
        if (node && node->tree_ && node->processing_) {
            node->_process(delta);
            node->notification(Node::NOTIFICATION_PROCESS);
        }
    }
}

void Tree::process_timers(SceneTree& tree, double delta) {
    // A timer made by a `timeout` handler starts with the next frame.
    for (const Ref<SceneTreeTimer>& timer : std::exchange(tree.timers_, {})) {
        // With 0.03 s left and frames of 0.02 s, a timer has 0.01 s after the first frame and
        // fires in the second. Exactly 0 fires too.
        timer->set_time_left(timer->get_time_left() - delta);
        if (timer->get_time_left() > 0) {
            tree.timers_.push_back(timer);
        } else {
            timer->emit_signal("timeout");
        }
    }
}

void Tree::free_queued(SceneTree& tree) {
    // Deleting an object may queue others, hence the loop. Ids make an object that is already
    // gone, or was queued twice, harmless.
    while (!tree.doomed_ids_.empty()) {
        for (const uint64_t id : std::exchange(tree.doomed_ids_, {})) {
            if (Object* object = ObjectDB::get_instance(id)) {
                memdelete(object);
            }
        }
    }
}

std::optional<int> Tree::exit_code(const SceneTree& tree) {
    return tree.quitting_ ? std::optional<int>(tree.exit_code_) : std::nullopt;
}

bool Tree::accepts_quit(const SceneTree& tree) {
    return tree.auto_accept_quit_;
}

void Tree::finish(SceneTree& tree) {
    free_queued(tree);
    leave(*tree.root_);
    memdelete(tree.root_);
    tree.root_ = nullptr;
    // Exit callbacks and destructors may have queued more objects.
    free_queued(tree);
    tree.timers_.clear();
}

} // namespace host
