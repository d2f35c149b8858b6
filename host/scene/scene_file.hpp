// Reads a .tscn file, and builds trees of nodes from it.
#pragma once

#include "core/resource_text.hpp"

#include <godot_cpp/classes/node.hpp>

#include <optional>
#include <vector>

namespace host {

/// The sections of a scene file, with the resources that they refer to in place. The first node is the root.
struct SceneRecipe {
    godot::String path;
    std::vector<ResourceSection> nodes;
    std::vector<ResourceSection> connections;
};

/// These two report what is wrong. A property that its class lacks is reported and skipped.
std::optional<SceneRecipe> read_scene_file(const godot::String& path);
godot::Node* build_scene(const SceneRecipe& recipe);

} // namespace host
