// The description of a property or of an argument.
#pragma once

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

// Joins a Variant type and a name with optional hint, usage and class details; the constructor
// requires only the first two, and its defaults for hint and usage match those of the fields.
struct PropertyInfo {
    Variant::Type type = Variant::NIL;
    StringName name;
    StringName class_name;
    uint32_t hint = PROPERTY_HINT_NONE;
    String hint_string;
    uint32_t usage = PROPERTY_USAGE_DEFAULT;

    PropertyInfo() = default;
    PropertyInfo(Variant::Type type, const StringName& name, PropertyHint hint = PROPERTY_HINT_NONE,
                 const String& hint_string = "", uint32_t usage = PROPERTY_USAGE_DEFAULT,
                 const StringName& class_name = "");
};

} // namespace godot
