// How objects are made and freed. An Object made in any other way is reported.
#pragma once

#include <godot_cpp/core/defs.hpp>

#include <type_traits>

namespace godot {

class Object;

namespace internal {

void begin_new();
/// `object` is null if what was made is no Object.
void end_new(Object* object);
void delete_object(Object* object);

template <typename T>
T* finish_new(T* made) {
    if constexpr (std::is_base_of_v<Object, T>) {
        end_new(made);
    } else {
        end_new(nullptr);
    }
    return made;
}

} // namespace internal

template <typename T>
void memdelete(T* pointer) {
    if constexpr (std::is_base_of_v<Object, T>) {
        internal::delete_object(pointer);
    } else {
        delete pointer;
    }
}

} // namespace godot

#define memnew(m_class) (::godot::internal::begin_new(), ::godot::internal::finish_new(new m_class))
