/*
 * Reads a scene file once into a recipe, from which build_scene can make fresh nodes as often as
 * asked. While reading, visit stores the resources that sections give and keeps the node and
 * connection sections, and resolve supplies those resources to later sections that refer to them.
 * Building makes the root, adds the other nodes in file order and connects signals last, when both
 * ends exist. The resources are made during reading, so the trees built from one recipe share
 * them.
 */
#include "scene/scene_file.hpp"

#include "core/runtime.hpp"
#include "scene/services.hpp"

#include <map>
#include <span>

using namespace godot;

namespace host {
namespace {

String attribute(const ResourceSection& section, const char* name) {
    return section.attributes.get(name, "");
}

/// The engine's editor stores these for itself, beside the anchors that they stand for.
bool is_editor_property(const String& name) {
    return name == "layout_mode" || name == "anchors_preset" || name.begins_with("metadata/");
}

/// An object of the section's type with the section's properties; null unless the type derives from `base`.
Variant make_object(const ResourceSection& section, const StringName& base, const String& path) {
    const String type = attribute(section, "type");
    ERR_FAIL_COND_V_MSG(!ClassDB::class_exists(type) || !ClassDB::is_parent_class(type, base) ||
                            !ClassDB::can_instantiate(type),
                        Variant(), path + String(": there is no ") + base + " class called '" + type + "'.");
    // Held as a Variant so that a resource, which counts its references, lives on while its
    // properties are set.
    const Variant made = ClassDB::instantiate(type);
    Object* object = made;
    const Array names = section.properties.keys();
    for (int64_t index = 0; index < names.size(); ++index) {
        const String name = names[index];
        // Checked first to be able to name the unknown property; the object is still used without
        // it.
        if (has_property(*object, name)) {
            object->set(name, section.properties[name]);
        } else if (!is_editor_property(name)) {
            ERR_PRINT(path + String(": ") + type + " has no property '" + name + "'.");
        }
    }
    return made;
}

Node* make_node(const ResourceSection& section, const String& path) {
    Node* node = Object::cast_to<Node>(make_object(section, "Node", path).get_validated_object());
    if (node) {
        node->set_name(attribute(section, "name"));
    }
    return node;
}

bool add_descendants(Node& root, const SceneRecipe& recipe) {
    // The first section is the root, which is built already. Parents are looked up among the nodes
    // added so far, so a node has to stand after its parent in the file: "A/B" is found only once
    // B is under A.
    for (const ResourceSection& section : std::span(recipe.nodes).subspan(1)) {
        Node* parent = root.get_node_internal(attribute(section, "parent"));
        Node* node = parent ? make_node(section, recipe.path) : nullptr;
        if (!node) {
            return false;
        }
        parent->add_child(node);
        // The owner must be an ancestor, so this follows add_child.
        node->set_owner(&root);
    }
    return true;
}

void connect_nodes(const Node& root, const ResourceSection& connection) {
    Node* from = root.get_node_internal(attribute(connection, "from"));
    Node* to = root.get_node_internal(attribute(connection, "to"));
    // A connection that lacks an end is passed over, and the scene is still built.
    if (from && to) {
        const uint32_t flags = connection.attributes.get("flags", 0);
        from->connect(attribute(connection, "signal"), Callable(to, attribute(connection, "method")), flags);
    }
}

} // namespace

std::optional<SceneRecipe> read_scene_file(const String& path) {
    SceneRecipe recipe{path};
    // Keyed by kind and id, as an ext_resource and a sub_resource may have the same id.
    std::map<std::pair<String, String>, Ref<Resource>> resources;
    const auto keep = [&](const char* kind, const ResourceSection& section, const Ref<Resource>& resource) {
        resources[{kind, attribute(section, "id")}] = resource;
        // False for a null resource, which visit hands on to the reader.
        return resource.is_valid();
    };
    const auto visit = [&](const ResourceSection& section) {
        if (section.name == "ext_resource") {
            const String file = attribute(section, "path");
            return keep("ExtResource", section,
                        services().resources.load(
                            file.is_relative_path() ? path.get_base_dir().path_join(file) : file));
        }
        if (section.name == "sub_resource") {
            return keep("SubResource", section, make_object(section, "Resource", path));
        }
        if (section.name == "node" || section.name == "connection") {
            (section.name == "node" ? recipe.nodes : recipe.connections).push_back(section);
        }
        return true;
    };
    const auto resolve = [&](const String& kind, const String& id) -> std::optional<Variant> {
        const auto found = resources.find({kind, id});
        return found == resources.end() ? std::nullopt : std::optional(Variant(found->second.ptr()));
    };
    if (!read_resource_text(path, visit, resolve)) {
        return std::nullopt;
    }
    ERR_FAIL_COND_V_MSG(recipe.nodes.empty(), std::nullopt, path + String(": the scene has no nodes."));
    return recipe;
}

Node* build_scene(const SceneRecipe& recipe) {
    // Needs at least one node, which read_scene_file makes sure of.
    Node* root = make_node(recipe.nodes.front(), recipe.path);
    if (!root) {
        return nullptr;
    }
    if (!add_descendants(*root, recipe)) {
        // Takes the descendants added so far with it.
        memdelete(root);
        return nullptr;
    }
    root->set_scene_file_path(recipe.path);
    for (const ResourceSection& connection : recipe.connections) {
        connect_nodes(*root, connection);
    }
    return root;
}

} // namespace host
