// Shorthand for the properties that scene files set.
#pragma once

#include <godot_cpp/core/class_db.hpp>

namespace host {

/// Given where a method is not called "set_<property>" or "get_<property>".
struct AccessorNames {
    const char* setter = nullptr;
    const char* getter = nullptr;
};

/// Binds a property of the class that is being registered, and its two methods.
template <typename Class, typename Value, typename Getter>
void bind_property(godot::Variant::Type type, const char* name, void (Class::*setter)(Value), Getter getter,
                   AccessorNames names = {}) {
    using namespace godot;
    const StringName setter_name = names.setter ? String(names.setter) : String("set_") + name;
    const StringName getter_name = names.getter ? String(names.getter) : String("get_") + name;
    ClassDB::bind_method(D_METHOD(setter_name, name), setter);
    ClassDB::bind_method(D_METHOD(getter_name), getter);
    ClassDB::add_property(Class::get_class_static(), PropertyInfo(type, name), setter_name, getter_name);
}

} // namespace host
