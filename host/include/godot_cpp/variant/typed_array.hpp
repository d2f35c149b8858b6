// An Array whose elements all have one type, or are all objects.
#pragma once

#include <godot_cpp/core/type_info.hpp>

namespace godot {

template <typename T>
class TypedArray : public Array {
public:
    // The element type is set before anything is stored, and the other constructors delegate to
    // this one to rely on that.
    TypedArray() { set_typed(element_type(), {}, {}); }
    TypedArray(const Variant& value) : TypedArray(value.operator Array()) {}
    TypedArray(const Array& other) : TypedArray() {
        // An array of the same built-in type is taken over by plain assignment. Any other goes
        // through assign() into this array, which is already typed.
        if (other.get_typed_builtin() == element_type()) {
            Array::operator=(other);
        } else {
            assign(other);
        }
    }

private:
    static constexpr Variant::Type element_type() {
        // A type for which TypeOf has no info counts as an object.
        if constexpr (requires { internal::TypeOf<T>::info; }) {
            return internal::TypeOf<T>::info.type;
        } else {
            return Variant::OBJECT;
        }
    }
};

template <typename T>
struct internal::TypeOf<TypedArray<T>> : internal::BuiltinType<TypedArray<T>, Variant::ARRAY> {};

} // namespace godot
