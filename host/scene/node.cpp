/*
 * Keeps the node hierarchy: names, parents, children, owners and lookups by path or pattern. A
 * node joins the tree in `add_child` and leaves it in `remove_child`, which hand the subtree to
 * `host::Tree`. While `children_locks_` is above zero, both refuse to change the list, because
 * someone is walking it or a child is on its way out. Freeing a node goes through the same
 * `remove_child`.
 */
#include "scene/services.hpp"
#include "scene/tree.hpp"

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/window.hpp>

#include <algorithm>

namespace godot {
namespace {

Node* child_named(const Node& parent, const String& name, const Node* except = nullptr) {
    for (Node* child : host::Tree::children(parent)) {
        if (child != except && String(child->get_name()) == name) {
            return child;
        }
    }
    return nullptr;
}

/// `wanted` if no sibling has it, or else a made-up name.
String name_among_siblings(const Node& node, const String& wanted) {
    // The node itself is left out of the search, so it may keep its own name. It must have a
    // parent by now.
    if (!wanted.is_empty() && !child_named(*node.get_parent(), wanted, &node)) {
        return wanted;
    }
    // The instance id makes the name unique: a Label with the id 123 becomes "@Label@123".
    return String("@") + node.get_class() + "@" +
           String::num_int64(static_cast<int64_t>(node.get_instance_id()));
}

// The search begins at `start` itself, so a window is its own nearest window.
template <typename T>
T* nearest(const Node* start) {
    for (Node* node = const_cast<Node*>(start); node; node = node->get_parent()) {
        if (T* found = Object::cast_to<T>(node)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

void Node::set_name(const String& name) {
    ERR_FAIL_COND_MSG(name.is_empty(), "A node's name can't be empty.");
    // Without a parent there are no siblings to clash with; `add_child` checks the name later.
    name_ = parent_ ? name_among_siblings(*this, name) : name;
}

StringName Node::get_name() const {
    return name_;
}

void Node::add_child(Node* node, bool, InternalMode) {
    ERR_FAIL_NULL(node);
    ERR_FAIL_COND_MSG(node == this || node->is_ancestor_of(this),
                      "Can't add a node to itself or its descendant.");
    ERR_FAIL_COND_MSG(node->parent_, "Can't add the child '" + node->name_ + "': it already has a parent.");
    ERR_FAIL_COND_MSG(children_locks_ > 0,
                      "Can't add a child: '" + name_ + "' is busy setting up its children.");
    // Set before the name is chosen, as `name_among_siblings` looks through the parent's children.
    node->parent_ = this;
    node->name_ = name_among_siblings(*node, node->name_);
    children_.push_back(node);
    if (tree_) {
        host::Tree::enter(*node, *tree_);
    }
}

void Node::remove_child(Node* node) {
    ERR_FAIL_NULL(node);
    ERR_FAIL_COND_MSG(node->parent_ != this,
                      "Can't remove '" + node->name_ + "': it is not a child of this node.");
    ERR_FAIL_COND_MSG(children_locks_ > 0,
                      "Can't remove a child: '" + name_ + "' is busy with its children.");
    if (node->tree_) {
        // The node is still in the list and still has its parent while it leaves. The lock keeps
        // handlers that run meanwhile from changing the list.
        ++children_locks_;
        host::Tree::leave(*node);
        --children_locks_;
    }
    std::erase(children_, node);
    node->parent_ = nullptr;
}

int32_t Node::get_child_count(bool) const {
    return static_cast<int32_t>(children_.size());
}

Node* Node::get_child(int32_t index, bool) const {
    // Negative indices count from the end: of 3 children, -1 is the one at 2, and -4 becomes -1
    // and fails.
    const int32_t from_start = index < 0 ? index + get_child_count() : index;
    ERR_FAIL_INDEX_V(from_start, get_child_count(), nullptr);
    return children_[from_start];
}

bool Node::is_ancestor_of(Node* node) const {
    ERR_FAIL_NULL_V(node, false);
    return node->parent_ && (node->parent_ == this || is_ancestor_of(node->parent_));
}

void Node::set_owner(Node* owner) {
    ERR_FAIL_COND_MSG(owner && !owner->is_ancestor_of(this), "A node's owner must be one of its ancestors.");
    // An id rather than a pointer, so that an owner freed since then is found to be null.
    owner_id_ = owner ? owner->get_instance_id() : 0;
}

Node* Node::get_owner() const {
    return cast_to<Node>(ObjectDB::get_instance(owner_id_));
}

Node* Node::get_node_or_null(const NodePath& path) const {
    const String text = path;
    if (text.is_empty()) {
        return nullptr;
    }
    // Empty names are dropped, so "a//b/" is the same as "a/b".
    const PackedStringArray names = text.split("/", false);
    Node* node = const_cast<Node*>(this);
    int64_t next = 0;
    if (text.begins_with("/")) {
        ERR_FAIL_NULL_V_MSG(tree_, nullptr, "Can't follow an absolute path from outside the tree.");
        // The first name must be the root's own and is used up here. A lone "/" has no names and
        // gives null.
        node = !names.is_empty() && names[next++] == tree_->get_root()->name_ ? tree_->get_root() : nullptr;
    }
    for (; node && next < names.size(); ++next) {
        if (names[next] == "..") {
            // Going above the topmost node gives null, which ends the loop.
            node = node->parent_;
        } else if (names[next] != ".") {
            node = child_named(*node, names[next]);
        }
    }
    return node;
}

Node* Node::get_node_internal(const NodePath& path) const {
    Node* node = get_node_or_null(path);
    ERR_FAIL_NULL_V_MSG(node, nullptr,
                        "Node not found: \"" + String(path) + "\" (relative to \"" + name_ + "\").");
    return node;
}

Node* Node::find_child(const String& pattern, bool recursive, bool owned) const {
    for (Node* child : children_) {
        if (owned && !child->get_owner()) {
            // This passes over the whole branch, including descendants that do have an owner.
            continue;
        }
        if (child->name_.match(pattern)) {
            return child;
        }
        // Depth first: a match deep under one child wins over the next sibling.
        if (Node* found = recursive ? child->find_child(pattern, true, owned) : nullptr) {
            return found;
        }
    }
    return nullptr;
}

SceneTree* Node::get_tree() const {
    ERR_FAIL_NULL_V_MSG(tree_, nullptr, "The node is not inside the tree.");
    return tree_;
}

Viewport* Node::get_viewport() const {
    return tree_ ? nearest<Viewport>(this) : nullptr;
}

Window* Node::get_window() const {
    return tree_ ? nearest<Window>(this) : nullptr;
}

void Node::propagate_notification(int32_t what) {
    // The loop below holds iterators into `children_`, which adding or removing a child would
    // invalidate. The node itself hears the notification before its children.
    ++children_locks_;
    notification(what);
    for (Node* child : children_) {
        child->propagate_notification(what);
    }
    --children_locks_;
}

void Node::queue_free() {
    // Taken from the services and not from `tree_`, so a node that has already been removed from
    // its parent can be queued too.
    SceneTree* tree = host::services().tree;
    ERR_FAIL_NULL_MSG(tree, "Can't queue a node to be freed: there is no scene tree.");
    tree->queue_delete(this);
}

void Node::_notification(int what) {
    if (what != NOTIFICATION_PREDELETE) {
        return;
    }
    if (parent_) {
        if (parent_->children_locks_ > 0) {
            // `remove_child` would refuse under the lock and leave a dangling pointer in the
            // parent's list, so the program stops here instead.
            CRASH_NOW_MSG("A node was freed while its parent was busy with it.");
        }
        parent_->remove_child(this);
    }
    while (!children_.empty()) {
        // Each child takes itself out of `children_` through its own predelete notification, which
        // is what ends this loop.
        memdelete(children_.back());
    }
}

void Node::_bind_methods() {
    ClassDB::bind_method(D_METHOD("set_name", "name"), &Node::set_name);
    ClassDB::bind_method(D_METHOD("get_name"), &Node::get_name);
    ClassDB::bind_method(D_METHOD("get_child_count", "include_internal"), &Node::get_child_count,
                         DEFVAL(false));
    ClassDB::bind_method(D_METHOD("add_child", "node", "force_readable_name", "internal"), &Node::add_child,
                         DEFVAL(false), DEFVAL(INTERNAL_MODE_DISABLED));
    ClassDB::bind_method(D_METHOD("queue_free"), &Node::queue_free);
    ADD_SIGNAL(MethodInfo("ready"));
    ADD_SIGNAL(MethodInfo("tree_entered"));
    ADD_SIGNAL(MethodInfo("tree_exiting"));
}

} // namespace godot
