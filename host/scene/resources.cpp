/*
 * Turns project files into resources and keeps track of those in use, so that loading a path again
 * can give the same object. Resources::load checks the cache, then read picks a reader by the
 * file's extension; a scene's reader calls back into load for the files that it names. A
 * PackedScene holds the parsed recipe, which its nodes are built from and which SceneState answers
 * questions about. A loaded texture holds an RID on the canvas and gives it back when destroyed.
 */
#include "scene/resources.hpp"

#include "core/paths.hpp"
#include "scene/scene_file.hpp"
#include "scene/services.hpp"
#include "scene/wav_file.hpp"

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/texture2d.hpp>

using namespace godot;

namespace host {

Ref<Resource> Resources::load(const String& path, bool reuse) {
    const String full_path = (path.is_relative_path() ? "res://" + path : path).simplify_path();
    if (Resource* known = reuse ? loaded_[full_path].get() : nullptr) {
        return known;
    }
    ERR_FAIL_COND_V_MSG(!FileAccess::file_exists(full_path), {}, "Resource file not found: " + full_path);
    // Reading a scene can come back here for the files that it needs. A path still in the set is
    // one whose reading has not ended, so A needing B needing A stops here instead of recursing
    // without end.
    ERR_FAIL_COND_V_MSG(!loading_.insert(full_path).second, {}, "A resource depends on itself: " + full_path);
    const Ref<Resource> resource = read(full_path);
    // Erased before the null test, so that a file that failed can be tried again.
    loading_.erase(full_path);
    ERR_FAIL_COND_V_MSG(resource.is_null(), {}, "Failed loading resource: " + full_path);
    resource->set_path(full_path);
    // Without reuse the new object stays out of the cache, and an earlier one there is kept.
    if (reuse) {
        loaded_[full_path] = resource.ptr();
    }
    return resource;
}

Ref<Resource> Resources::read(const String& path) {
    const String extension = path.get_extension().to_lower();
    if (extension == "svg" || extension == "png") {
        return read_texture(path);
    }
    if (extension == "wav") {
        return read_wav_file(path);
    }
    return extension == "tscn" ? read_scene(path) : Ref<Resource>();
}

Ref<Resource> Resources::read_texture(const String& path) {
    const std::filesystem::path file = native_path(path);
    Ref<Texture2D> texture;
    if (const std::optional<Vector2i> size = services().platform.image_size(file)) {
        texture.instantiate();
        texture->size_ = *size;
        texture->rid_ = services().canvas.create_texture(file);
    }
    return texture;
}

Ref<Resource> Resources::read_scene(const String& path) {
    Ref<PackedScene> scene;
    if (std::optional<SceneRecipe> recipe = read_scene_file(path)) {
        scene.instantiate();
        // Shared and constant, so a SceneState can go on reading the recipe after the PackedScene
        // is gone.
        scene->recipe_ = std::make_shared<const SceneRecipe>(std::move(*recipe));
    }
    return scene;
}

} // namespace host

namespace godot {

Ref<Resource> ResourceLoader::load(const String& path, const String&, CacheMode cache_mode) {
    return host::services().resources.load(path, cache_mode == CACHE_MODE_REUSE);
}

Node* PackedScene::instantiate(GenEditState) const {
    ERR_FAIL_COND_V_MSG(!recipe_, nullptr, "Can't instantiate an empty scene.");
    return host::build_scene(*recipe_);
}

Ref<SceneState> PackedScene::get_state() const {
    Ref<SceneState> state;
    state.instantiate();
    state->recipe_ = recipe_;
    return state;
}

namespace {

const host::ResourceSection* node_section(const std::shared_ptr<const host::SceneRecipe>& recipe,
                                          int32_t index) {
    ERR_FAIL_COND_V_MSG(!recipe || index < 0 || index >= std::ssize(recipe->nodes), nullptr,
                        "Index p_idx is out of bounds.");
    // Points into the recipe, and so is good only as long as that is held.
    return &recipe->nodes[index];
}

} // namespace

int32_t SceneState::get_node_count() const {
    return recipe_ ? static_cast<int32_t>(recipe_->nodes.size()) : 0;
}

NodePath SceneState::get_node_path(int32_t index, bool for_parent) const {
    const host::ResourceSection* node = node_section(recipe_, index);
    if (!node || index == 0) {
        return NodePath(!node || for_parent ? "" : ".");
    }
    const String parent = node->attributes.get("parent", ".");
    // A node C with the parent A/B gives "./A/B/C", or "./A/B" for its parent; a child of the root
    // gives "./C", or ".".
    const String parent_path = parent == "." ? String(".") : String("./") + parent;
    return for_parent ? NodePath(parent_path)
                      : NodePath(parent_path + String("/") + String(node->attributes.get("name", "")));
}

int32_t SceneState::get_node_property_count(int32_t index) const {
    const host::ResourceSection* node = node_section(recipe_, index);
    return node ? static_cast<int32_t>(node->properties.size()) : 0;
}

StringName SceneState::get_node_property_name(int32_t index, int32_t property) const {
    const host::ResourceSection* node = node_section(recipe_, index);
    ERR_FAIL_COND_V_MSG(!node || property < 0 || property >= node->properties.size(), StringName(),
                        "Index p_prop is out of bounds.");
    return node->properties.keys()[property];
}

Variant SceneState::get_node_property_value(int32_t index, int32_t property) const {
    const host::ResourceSection* node = node_section(recipe_, index);
    ERR_FAIL_COND_V_MSG(!node || property < 0 || property >= node->properties.size(), Variant(),
                        "Index p_prop is out of bounds.");
    return node->properties.values()[property];
}

Texture2D::~Texture2D() {
    // A texture can outlast the engine, and the canvas is there to ask only while that runs.
    if (host::is_running()) {
        host::services().canvas.free(rid_);
    }
}

} // namespace godot
