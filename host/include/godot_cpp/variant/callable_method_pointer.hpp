// Callables of C++ functions that need not be bound to a class.
#pragma once

#include <godot_cpp/core/binder_common.hpp>

namespace godot::internal {

/// `object` is null for a static function.
Callable make_callable(const Object* object, const Invoker& invoker);

/// The object's type has to be the very class that declares the method.
template <typename T, typename Result, typename... Args>
Callable method_callable(T* object, Result (T::*method)(Args...)) {
    return make_callable(object, member_invoker(method));
}

template <typename T, typename Result, typename... Args>
Callable method_callable(const T* object, Result (T::*method)(Args...) const) {
    return make_callable(object, member_invoker(method));
}

} // namespace godot::internal

#define callable_mp(object, method) ::godot::internal::method_callable(object, method)
#define callable_mp_static(function)                                                                         \
    ::godot::internal::make_callable(nullptr, ::godot::internal::static_invoker(function))
