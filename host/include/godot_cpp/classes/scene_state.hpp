// What a scene file holds: its nodes, each with the properties that the file sets.
#pragma once

#include <godot_cpp/classes/ref_counted.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/node_path.hpp>

#include <memory>

namespace host {
struct SceneRecipe;
} // namespace host

namespace godot {

class SceneState : public RefCounted {
    ENGINE_CLASS(SceneState, RefCounted)

public:
    /// The nodes in the file's order; the first is the root.
    int32_t get_node_count() const;
    /// "." for the root and "./Child/Grandchild" below it; with `for_parent`, the path of the node's parent,
    /// which is empty for the root.
    NodePath get_node_path(int32_t index, bool for_parent = false) const;
    int32_t get_node_property_count(int32_t index) const;
    StringName get_node_property_name(int32_t index, int32_t property) const;
    Variant get_node_property_value(int32_t index, int32_t property) const;

private:
    friend class PackedScene;

    std::shared_ptr<const host::SceneRecipe> recipe_;
};

} // namespace godot
