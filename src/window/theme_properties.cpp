// Makes each row of the theme table a property of the window.
#include "window/my_gui.hpp"

#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/scene_state.hpp>

#include <type_traits>

using namespace godot;

namespace wh {
namespace {

/// How the engine is told about a property, for each entry of the table's type column.
namespace described {

struct Description {
    Variant::Type type;
    PropertyHint hint = PROPERTY_HINT_NONE;
    const char* hint_string = "";

    PropertyInfo named(const godot::String& name) const { return {type, name, hint, hint_string}; }
};

constexpr Description Color{Variant::COLOR};
constexpr Description Float{Variant::FLOAT};
constexpr Description Font{Variant::OBJECT, PROPERTY_HINT_RESOURCE_TYPE, "Font"};
constexpr Description Int{Variant::INT};
constexpr Description MultilineText{Variant::STRING, PROPERTY_HINT_MULTILINE_TEXT};
constexpr Description NodePath{Variant::NODE_PATH};
constexpr Description PackedScene{Variant::OBJECT, PROPERTY_HINT_RESOURCE_TYPE, "PackedScene"};
constexpr Description StringName{Variant::STRING_NAME};
constexpr Description Texture{Variant::OBJECT, PROPERTY_HINT_RESOURCE_TYPE, "Texture2D"};
constexpr Description Vector2{Variant::VECTOR2};

} // namespace described

template <class Getter, class Setter>
void bind_property(const String& name, const described::Description& description, Getter get, Setter set) {
    const StringName getter = "get_" + name;
    const StringName setter = "set_" + name;
    ClassDB::bind_method(D_METHOD(getter), get);
    ClassDB::bind_method(D_METHOD(setter, "value"), set);
    ClassDB::add_property(MyGui::get_class_static(), description.named(name), setter, getter);
}

template <class Getter, class Setter>
void bind_array(const String& name, const String& element, const described::Description& description,
                int count, Getter get, Setter set) {
    const StringName getter = "get_" + element;
    const StringName setter = "set_" + element;
    ClassDB::bind_method(D_METHOD(getter, "index"), get);
    ClassDB::bind_method(D_METHOD(setter, "index", "value"), set);
    for (int index = 0; index < count; ++index) {
        ClassDB::add_property(MyGui::get_class_static(),
                              description.named(name + String("_") + String::num_int64(index)), setter,
                              getter, index);
    }
}

bool is_theme_property(const StringName& property) {
    const String name = property;
#define WH_THEME_PROPERTY(row, type)                                                                         \
    if (name == #row) {                                                                                      \
        return true;                                                                                         \
    }
#define WH_THEME_ARRAY(row, element, type, count)                                                            \
    for (int index = 0; index < count; ++index) {                                                            \
        if (name == String(#row "_") + String::num_int64(index)) {                                           \
            return true;                                                                                     \
        }                                                                                                    \
    }
#include "stage/theme.def"
    return false;
}

/// "." for the scene's root, else the path below it: "./MyGui".
String path_in_scene(const Node& node, const Node& root) {
    String below;
    for (const Node* step = &node; step && step != &root; step = step->get_parent()) {
        below = "/" + String(step->get_name()) + below;
    }
    return "." + below;
}

/// The theme properties that the scene file `node` was loaded from sets for it, by name.
Dictionary theme_set_by_scene_file(const Node& node) {
    Dictionary values;
    const Node& root = node.get_owner() ? *node.get_owner() : node;
    const String scene_path = root.get_scene_file_path();
    const Ref<PackedScene> scene =
        scene_path.is_empty() ? Ref<Resource>() : ResourceLoader::get_singleton()->load(scene_path);
    const Ref<SceneState> state = scene.is_valid() ? scene->get_state() : Ref<SceneState>();
    if (state.is_null()) {
        return values;
    }
    const String own_path = path_in_scene(node, root);
    for (int32_t index = 0; index < state->get_node_count(); ++index) {
        if (String(state->get_node_path(index)) != own_path) {
            continue;
        }
        for (int32_t set = 0; set < state->get_node_property_count(index); ++set) {
            const StringName name = state->get_node_property_name(index, set);
            if (is_theme_property(name)) {
                values[name] = state->get_node_property_value(index, set);
            }
        }
    }
    return values;
}

} // namespace

// Read once: the engine's inspector asks about every property each time it shows the window.
bool MyGui::_property_can_revert(const StringName& property) const {
    if (!theme_in_scene_file) {
        theme_in_scene_file = theme_set_by_scene_file(*this);
    }
    return theme_in_scene_file->has(property);
}

bool MyGui::_property_get_revert(const StringName& property, Variant& value) const {
    if (!_property_can_revert(property)) {
        return false;
    }
    value = (*theme_in_scene_file)[property];
    return true;
}

template <class T, T Theme::*member>
T MyGui::get_theme_value() const {
    return theme_properties.*member;
}

template <class T, T Theme::*member>
void MyGui::set_theme_value(T value) {
    if constexpr (std::is_same_v<T, theme_type::Font> || std::is_same_v<T, theme_type::Texture>) {
        if (gui_context.root) {
            replaced_resources.emplace_back(theme_properties.*member);
        }
    }
    theme_properties.*member = value;
    on_theme_changed();
}

template <auto array>
Color MyGui::get_theme_color_at(int64_t index) const {
    ERR_FAIL_INDEX_V(index, std::ssize(theme_properties.*array), Color());
    return (theme_properties.*array)[index];
}

template <auto array>
void MyGui::set_theme_color_at(int64_t index, Color value) {
    ERR_FAIL_INDEX(index, std::ssize(theme_properties.*array));
    (theme_properties.*array)[index] = value;
    on_theme_changed();
}

void MyGui::bind_theme_properties() {
#define WH_THEME_GROUP(label, prefix) ADD_GROUP(label, prefix);
#define WH_THEME_PROPERTY(name, type)                                                                        \
    bind_property(#name, described::type, &MyGui::get_theme_value<theme_type::type, &Theme::name>,           \
                  &MyGui::set_theme_value<theme_type::type, &Theme::name>);
#define WH_THEME_ARRAY(name, element, type, count)                                                           \
    bind_array(#name, #element, described::type, count, &MyGui::get_theme_color_at<&Theme::name>,            \
               &MyGui::set_theme_color_at<&Theme::name>);
#include "stage/theme.def"
}

} // namespace wh
