// A member of the scene tree: its name, its children and its callbacks. Main thread only.
#pragma once

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/node_path.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/string_name.hpp>
#include <godot_cpp/variant/typed_array.hpp>

#include <vector>

namespace host {
class InputRouter;
class Tree;
} // namespace host

namespace godot {

class InputEvent;
class SceneTree;
class Viewport;
class Window;

class Node : public Object {
    ENGINE_CLASS(Node, Object)

public:
    enum InternalMode { INTERNAL_MODE_DISABLED = 0, INTERNAL_MODE_FRONT = 1, INTERNAL_MODE_BACK = 2 };

    static constexpr int NOTIFICATION_ENTER_TREE = 10;
    static constexpr int NOTIFICATION_EXIT_TREE = 11;
    static constexpr int NOTIFICATION_READY = 13;
    static constexpr int NOTIFICATION_PROCESS = 17;
    static constexpr int NOTIFICATION_WM_MOUSE_ENTER = 1002;
    static constexpr int NOTIFICATION_WM_MOUSE_EXIT = 1003;
    static constexpr int NOTIFICATION_WM_WINDOW_FOCUS_IN = 1004;
    static constexpr int NOTIFICATION_WM_WINDOW_FOCUS_OUT = 1005;
    static constexpr int NOTIFICATION_WM_CLOSE_REQUEST = 1006;
    static constexpr int NOTIFICATION_APPLICATION_FOCUS_IN = 2016;
    static constexpr int NOTIFICATION_APPLICATION_FOCUS_OUT = 2017;

    void set_name(const String& name);
    StringName get_name() const;

    /// The parent owns the child from here on. Refused while the parent is telling its children to get ready.
    void add_child(Node* node, bool force_readable_name = false,
                   InternalMode internal = INTERNAL_MODE_DISABLED);
    void remove_child(Node* node);
    int32_t get_child_count(bool include_internal = false) const;
    Node* get_child(int32_t index, bool include_internal = false) const;
    Node* get_parent() const { return parent_; }
    bool is_ancestor_of(Node* node) const;
    void set_owner(Node* owner);
    Node* get_owner() const;
    /// The scene file that this node is the root of, if it was built from one.
    void set_scene_file_path(const String& path) { scene_file_path_ = path; }
    String get_scene_file_path() const { return scene_file_path_; }

    Node* get_node_or_null(const NodePath& path) const;
    /// Reports a path that leads nowhere.
    Node* get_node_internal(const NodePath& path) const;
    template <typename T>
    T* get_node(const NodePath& path) const {
        return Object::cast_to<T>(get_node_internal(path));
    }
    /// Depth first. With `owned`, only nodes that came from a scene file are looked at.
    Node* find_child(const String& pattern, bool recursive = true, bool owned = true) const;

    bool is_inside_tree() const { return tree_ != nullptr; }
    SceneTree* get_tree() const;
    Viewport* get_viewport() const;
    Window* get_window() const;
    void propagate_notification(int32_t what);
    /// Frees the node at the end of the frame.
    void queue_free();

    /// Just before `_ready`, each switch is turned on if the class overrides its callback.
    void set_process(bool enable) { processing_ = enable; }
    void set_process_shortcut_input(bool enable) { processing_shortcut_input_ = enable; }

    virtual void _process(double /*delta*/) {}
    virtual void _enter_tree() {}
    virtual void _exit_tree() {}
    virtual void _ready() {}
    virtual void _input(const Ref<InputEvent>& /*event*/) {}
    virtual void _shortcut_input(const Ref<InputEvent>& /*event*/) {}
    virtual void _unhandled_input(const Ref<InputEvent>& /*event*/) {}

    template <typename T>
    static void register_virtuals() {
        ENGINE_VIRTUAL(_process)
        ENGINE_VIRTUAL(_enter_tree)
        ENGINE_VIRTUAL(_exit_tree)
        ENGINE_VIRTUAL(_ready)
        ENGINE_VIRTUAL(_input)
        ENGINE_VIRTUAL(_shortcut_input)
        ENGINE_VIRTUAL(_unhandled_input)
    }

protected:
    static void _bind_methods();
    void _notification(int what);

private:
    friend class host::InputRouter;
    friend class host::Tree;

    String name_;
    String scene_file_path_;
    Node* parent_ = nullptr;
    uint64_t owner_id_ = 0;
    SceneTree* tree_ = nullptr;
    std::vector<Node*> children_;
    /// Above zero while the children are being walked, when the list must not change.
    int children_locks_ = 0;
    bool was_ready_ = false;
    bool processing_ = false;
    bool processing_input_ = false;
    bool processing_shortcut_input_ = false;
    bool processing_unhandled_input_ = false;
};

} // namespace godot

VARIANT_ENUM_CAST(Node::InternalMode);
