// Object, the lookup of objects by id, and the description of a signal.
#pragma once

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/property_info.hpp>

#include <vector>

namespace godot {

struct MethodInfo {
    StringName name;
    std::vector<PropertyInfo> arguments;

    MethodInfo() = default;
    template <typename... Args>
    MethodInfo(StringName signal, const Args&... infos) : name(signal), arguments{infos...} {}
};

class ObjectDB {
public:
    /// Null once the object has been freed.
    static Object* get_instance(uint64_t id);
};

} // namespace godot

#define ADD_SIGNAL(m_signal) ::godot::ClassDB::add_signal(get_class_static(), m_signal)
#define ADD_GROUP(m_name, m_prefix) ::godot::ClassDB::add_property_group(get_class_static(), m_name, m_prefix)
#define ADD_PROPERTY(m_property, m_setter, m_getter)                                                         \
    ::godot::ClassDB::add_property(get_class_static(), m_property, m_setter, m_getter)
#define ADD_PROPERTYI(m_property, m_setter, m_getter, m_index)                                               \
    ::godot::ClassDB::add_property(get_class_static(), m_property, m_setter, m_getter, m_index)
