// Makes each row of the theme table a property of the window.
#include "common/class_reference.hpp"
#include "window/my_gui.hpp"

#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/scene_state.hpp>

#include <algorithm>
#include <cstring>
#include <type_traits>

using namespace godot;

namespace wh {
namespace {

/// How the engine is told about a property, for each entry of the table's type column.
namespace described {

// Each entry serves two readers: named() hands type, hint and hint_string to the engine, while
// type_name and kind go into the class reference. bind_theme_properties() forms described::type
// and theme_type::type from the same word of a row, so a new type in the table needs an entry
// under that name in both places.
struct Description {
    Variant::Type type;
    /// As the class reference names it.
    const char* type_name;
    /// What the class reference calls a value of the type.
    const char* kind;
    PropertyHint hint = PROPERTY_HINT_NONE;
    const char* hint_string = "";

    PropertyInfo named(const godot::String& name) const { return {type, name, hint, hint_string}; }
};

constexpr Description Color{Variant::COLOR, "Color", "colour"};
constexpr Description Float{Variant::FLOAT, "float", "number"};
// Variant::OBJECT does not tell which class is meant, so the hint names it, and the inspector then
// offers resources of that class only.
constexpr Description Font{Variant::OBJECT, "Font", "font", PROPERTY_HINT_RESOURCE_TYPE, "Font"};
constexpr Description Int{Variant::INT, "int", "number"};
constexpr Description MultilineText{Variant::STRING, "String", "text", PROPERTY_HINT_MULTILINE_TEXT};
constexpr Description NodePath{Variant::NODE_PATH, "NodePath", "node"};
constexpr Description PackedScene{Variant::OBJECT, "PackedScene", "scene", PROPERTY_HINT_RESOURCE_TYPE,
                                  "PackedScene"};
constexpr Description StringName{Variant::STRING_NAME, "StringName", "text"};
constexpr Description Texture{Variant::OBJECT, "Texture2D", "icon", PROPERTY_HINT_RESOURCE_TYPE, "Texture2D"};
constexpr Description Vector2{Variant::VECTOR2, "Vector2", "size"};

} // namespace described

/// A row's name as words: "color_button_over" is "button over".
std::string words_of(std::string name) {
    // The prefixes are tried in this order on what is left of the name, so "color_icon_x" would
    // lose both, but "icon_color_x" only its "icon_".
    for (const char* affix : {"color_", "icon_"}) {
        if (name.starts_with(affix)) {
            name.erase(0, std::strlen(affix));
        }
    }
    if (name.ends_with("_color")) {
        name.erase(name.size() - std::strlen("_color"));
    }
    // Comes last, because the prefixes and the suffix are matched with their underscores:
    // "grid_line_color" first becomes "grid_line" and then "grid line".
    std::ranges::replace(name, '_', ' ');
    return name;
}

/// The description of a row of the theme, from its name, its type and its group in the inspector.
std::string theme_text(const char* name, const described::Description& description, const char* group) {
    // The group is an empty string for rows above the table's first group, and the sentence then
    // leaves the phrase out.
    const std::string in_group = *group ? std::string(", in the inspector's group ") + group : std::string();
    // For "color_button_over" as a Color with no group this gives "The theme's colour of the
    // button over, which the project's main scene sets."
    return std::string("The theme's ") + description.kind + " of the " + words_of(name) +
           ", which the project's main scene sets" + in_group + ".";
}

template <class Getter, class Setter>
void bind_property(const char* name, const described::Description& description, const char* group, Getter get,
                   Setter set) {
    const StringName getter = "get_" + String(name);
    const StringName setter = "set_" + String(name);
    // Both methods are bound before the property is added, because add_property() looks them up by
    // name and reports an error if they are not there.
    ClassDB::bind_method(D_METHOD(getter), get);
    ClassDB::bind_method(D_METHOD(setter, "value"), set);
    ClassDB::add_property(MyGui::get_class_static(), description.named(name), setter, getter);
    describe_property(MyGui::get_class_static(), name, description.type_name,
                      theme_text(name, description, group));
}

// Makes one property for each entry of an array row, all sharing one getter and one setter that
// take an index. The accessors are named after the element, the properties after the row.
template <class Getter, class Setter>
void bind_array(const char* name, const char* element, const described::Description& description, int count,
                const char* group, Getter get, Setter set) {
    const StringName getter = "get_" + String(element);
    const StringName setter = "set_" + String(element);
    // "the theme's colour of ...", after a word of the sentence's own.
    std::string each = theme_text(name, description, group);
    each[0] = 't';
    ClassDB::bind_method(D_METHOD(getter, "index"), get);
    // The name in [param index] has to match the argument name given to D_METHOD.
    describe_method(MyGui::get_class_static(), getter, "Returns entry [param index] of " + each);
    ClassDB::bind_method(D_METHOD(setter, "index", "value"), set);
    describe_method(MyGui::get_class_static(), setter, "Sets entry [param index] of " + each);
    for (int index = 0; index < count; ++index) {
        const String property = String(name) + "_" + String::num_int64(index);
        // The last argument makes the engine pass the index to the shared accessors. With a count
        // of 3, the row "x" gives x_0, x_1 and x_2, which call them with 0, 1 and 2.
        ClassDB::add_property(MyGui::get_class_static(), description.named(property), setter, getter, index);
        describe_property(MyGui::get_class_static(), property, description.type_name,
                          std::string("Entry ").append(std::to_string(index)).append(" of ").append(each));
    }
}

// Expands the table into one comparison after another, so it knows the names that
// bind_theme_properties() registers: a plain row by its own name, an array row with "_0" up to "_"
// and count - 1. A change to how bind_array() forms property names has to be made here too.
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
    // Climbs from the node and puts each name in front, so a node MyGui in Box under the root
    // gives "./Box/MyGui". For the root itself the loop does not run and the result is ".".
    for (const Node* step = &node; step && step != &root; step = step->get_parent()) {
        below = "/" + String(step->get_name()) + below;
    }
    return "." + below;
}

/// The theme properties that the scene file `node` was loaded from sets for it, by name.
Dictionary theme_set_by_scene_file(const Node& node) {
    Dictionary values;
    // A node without an owner is taken to be the root of its own scene.
    const Node& root = node.get_owner() ? *node.get_owner() : node;
    const String scene_path = root.get_scene_file_path();
    const Ref<PackedScene> scene =
        scene_path.is_empty() ? Ref<Resource>() : ResourceLoader::get_singleton()->load(scene_path);
    const Ref<SceneState> state = scene.is_valid() ? scene->get_state() : Ref<SceneState>();
    // Reached with a null state when the scene has no file path or could not be loaded; no
    // property then counts as set.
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
            // The scene file also lists properties that are not the theme's, which are left out
            // here so that these revert methods do not answer for them.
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
    // Tests whether the file has been read, not whether it set anything, so an empty result is
    // kept as well. A later change to the scene file is not noticed.
    if (!theme_in_scene_file) {
        theme_in_scene_file = theme_set_by_scene_file(*this);
    }
    return theme_in_scene_file->has(property);
}

bool MyGui::_property_get_revert(const StringName& property, Variant& value) const {
    // This call also fills theme_in_scene_file, which the lookup below dereferences, and makes
    // sure that the key is there.
    if (!_property_can_revert(property)) {
        return false;
    }
    value = (*theme_in_scene_file)[property];
    return true;
}

// The member pointer is a template argument, so each row gets a method of its own with the plain
// signature that ClassDB binds.
template <class T, T Theme::*member>
T MyGui::get_theme_value() const {
    return theme_properties.*member;
}

template <class T, T Theme::*member>
void MyGui::set_theme_value(T value) {
    // Has to run before the assignment, which overwrites the old font or texture. Other types skip
    // this at compile time, and nothing is kept while gui_context has no root.
    if constexpr (std::is_same_v<T, theme_type::Font> || std::is_same_v<T, theme_type::Texture>) {
        if (gui_context.root) {
            replaced_resources.emplace_back(theme_properties.*member);
        }
    }
    theme_properties.*member = value;
    // Called after the value is stored, so that it finds the new one, and also when the value is
    // equal to the old.
    on_theme_changed();
}

// Array rows hold colours only, as the return type shows. An array of 3 takes 0 to 2; other
// indices report an error and return the default colour.
template <auto array>
Color MyGui::get_theme_color_at(int64_t index) const {
    ERR_FAIL_INDEX_V(index, std::ssize(theme_properties.*array), Color());
    return (theme_properties.*array)[index];
}

template <auto array>
void MyGui::set_theme_color_at(int64_t index, Color value) {
    // Returns before on_theme_changed(), so a wrong index changes nothing.
    ERR_FAIL_INDEX(index, std::ssize(theme_properties.*array));
    (theme_properties.*array)[index] = value;
    on_theme_changed();
}

void MyGui::bind_theme_properties() {
    // The table's rows expand in order below, so each one gets the label of the nearest group
    // above it.
    const char* group = "";
#define WH_THEME_GROUP(label, prefix)                                                                        \
    ADD_GROUP(label, prefix);                                                                                \
    group = label;
#define WH_THEME_PROPERTY(name, type)                                                                        \
    bind_property(#name, described::type, group, &MyGui::get_theme_value<theme_type::type, &Theme::name>,    \
                  &MyGui::set_theme_value<theme_type::type, &Theme::name>);
// The count has to match the array's length in Theme: the properties are made from the count, but
// the accessors check against the array itself.
#define WH_THEME_ARRAY(name, element, type, count)                                                           \
    bind_array(#name, #element, described::type, count, group, &MyGui::get_theme_color_at<&Theme::name>,     \
               &MyGui::set_theme_color_at<&Theme::name>);
#include "stage/theme.def"
}

} // namespace wh
