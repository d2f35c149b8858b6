// A method of an object, or a static function, with any arguments bound to it. It does not keep the object
// alive.
#pragma once

#include <godot_cpp/core/shared_block.hpp>

#include <initializer_list>

namespace godot {

class Array;
class Object;
class StringName;
class Variant;

namespace internal {
using Arguments = std::initializer_list<Variant>;
} // namespace internal

class Callable {
public:
    Callable() = default;
    Callable(Object* object, const StringName& method);

    bool is_null() const;
    /// Whether the object still exists and has the method.
    bool is_valid() const;
    Object* get_object() const;
    StringName get_method() const;
    bool operator==(const Callable& other) const;

    template <typename... Args>
    Variant call(const Args&... arguments) const;
    template <typename... Args>
    void call_deferred(const Args&... arguments) const;
    /// The bound arguments follow those of the call.
    template <typename... Args>
    Callable bind(const Args&... arguments) const;
    /// Drops the last `count` arguments of the call.
    Callable unbind(int64_t count) const;

private:
    friend struct internal::Access;

    Variant call_with(internal::Arguments arguments) const;
    void defer_with(internal::Arguments arguments) const;
    Callable bind_with(internal::Arguments arguments) const;

    internal::Shared data_;
};

} // namespace godot
