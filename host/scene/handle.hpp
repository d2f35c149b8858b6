// A pointer to an object that turns null when the object is freed, as any callback may free any node.
#pragma once

#include <godot_cpp/core/object.hpp>

#include <cstdint>

namespace host {

template <typename T>
class Handle {
public:
    Handle() = default;
    Handle(const T* object) : id_(object ? static_cast<uint64_t>(object->get_instance_id()) : 0) {}

    T* get() const { return id_ ? static_cast<T*>(godot::ObjectDB::get_instance(id_)) : nullptr; }
    bool operator==(const Handle&) const = default;

private:
    uint64_t id_ = 0;
};

} // namespace host
