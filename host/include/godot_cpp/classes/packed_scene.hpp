// The recipe for a tree of nodes.
#pragma once

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/classes/scene_state.hpp>
#include <godot_cpp/core/class_db.hpp>

#include <memory>

namespace host {
class Resources;
struct SceneRecipe;
} // namespace host

namespace godot {

class Node;

class PackedScene : public Resource {
    ENGINE_CLASS(PackedScene, Resource)

public:
    enum GenEditState { GEN_EDIT_STATE_DISABLED = 0 };

    /// The caller owns the new tree. Null, and an error, when it can't be built.
    Node* instantiate(GenEditState edit_state = GEN_EDIT_STATE_DISABLED) const;
    Ref<SceneState> get_state() const;

private:
    friend class host::Resources;

    std::shared_ptr<const host::SceneRecipe> recipe_;
};

} // namespace godot

VARIANT_ENUM_CAST(PackedScene::GenEditState);
