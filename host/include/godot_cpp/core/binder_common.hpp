// Calls a C++ function with Variants. The templates are instantiated once per signature, not per function.
#pragma once

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/core/object.hpp>
#include <godot_cpp/core/type_info.hpp>

#include <cstring>
#include <utility>

// Packs a C++ function pointer into an Invoker, a plain record that code without templates can
// store and call. static_invoker and member_invoker deduce the signature and pass it to
// Signature::erase, which saves the pointer's bytes beside a matching call function and type
// table. A later call through Invoker::call restores the pointer, converts each Variant with
// TypeOf and returns the result as a Variant. The casts below let the global enumerations appear
// in such signatures.
VARIANT_ENUM_CAST(Error)
VARIANT_ENUM_CAST(HorizontalAlignment)
VARIANT_ENUM_CAST(VerticalAlignment)
VARIANT_ENUM_CAST(Side)
VARIANT_ENUM_CAST(Key)
VARIANT_ENUM_CAST(MouseButton)
VARIANT_ENUM_CAST(MIDIMessage)
VARIANT_BITFIELD_CAST(KeyModifierMask)
VARIANT_BITFIELD_CAST(MouseButtonMask)

namespace godot::internal {

// Matches every pointer type, so a signature with a pointer to a type that has no _class_name
// fails to compile.
template <typename T>
struct TypeOf<T*> {
    static constexpr TypeInfo info{Variant::OBJECT, T::_class_name};
    static T* from(const Variant& value) { return Object::cast_to<T>(value.get_validated_object()); }
};

/// A function or member function with its type erased.
struct Invoker {
    /// Takes exactly `argument_count` arguments, and an object of the member function's class.
    Variant (*call)(const Invoker& self, Object* object, const Variant* const* arguments) = nullptr;
    /// The result's, then the arguments'.
    const TypeInfo* types = nullptr;
    int argument_count = 0;
    // Twice a pointer's size because a pointer to a member function can be larger than a plain
    // one, commonly 16 bytes against 8 on 64-bit platforms.
    unsigned char function[2 * sizeof(void*)] = {};
};

template <typename Function, typename Class, typename Result, typename... Args>
struct Signature {
    // Static, so the pointer kept in an Invoker stays good after erase returns. For bool(int32_t,
    // String) it holds BOOL, INT, STRING, with an argument_count of 2; argument i is therefore
    // types[i + 1].
    static constexpr TypeInfo types[] = {TypeOf<Result>::info, TypeOf<Args>::info...};

    static Invoker erase(Function function) {
        Invoker invoker{&call, types, sizeof...(Args)};
        static_assert(sizeof function <= sizeof invoker.function);
        std::memcpy(invoker.function, &function, sizeof function);
        return invoker;
    }

    static Variant call(const Invoker& self, Object* object, const Variant* const* arguments) {
        Function function;
        std::memcpy(&function, self.function, sizeof function);
        // A void result cannot be converted to a Variant, so the function runs and a nil Variant
        // is returned in its place.
        if constexpr (std::is_void_v<Result>) {
            apply(function, object, arguments, std::index_sequence_for<Args...>());
            return {};
        } else {
            return apply(function, object, arguments, std::index_sequence_for<Args...>());
        }
    }

    // The indices run in step with Args, so the third parameter is converted from *arguments[2].
    // C++ leaves the order of these conversions open. Temporaries they make last until the call
    // returns, so the function must not keep a reference to one.
    template <size_t... index>
    static Result apply(Function function, [[maybe_unused]] Object* object,
                        [[maybe_unused]] const Variant* const* arguments, std::index_sequence<index...>) {
        if constexpr (std::is_void_v<Class>) {
            return function(TypeOf<Args>::from(*arguments[index])...);
        } else {
            return (static_cast<Class*>(object)->*function)(TypeOf<Args>::from(*arguments[index])...);
        }
    }
};

// The void passed for Class is what makes apply call the function directly and ignore the object.
template <typename Result, typename... Args>
Invoker static_invoker(Result (*function)(Args...)) {
    return Signature<decltype(function), void, Result, Args...>::erase(function);
}

template <typename Class, typename Result, typename... Args>
Invoker member_invoker(Result (Class::*method)(Args...)) {
    return Signature<decltype(method), Class, Result, Args...>::erase(method);
}

// A pointer to a const member function has a type of its own, which the overload above does not
// match.
template <typename Class, typename Result, typename... Args>
Invoker member_invoker(Result (Class::*method)(Args...) const) {
    return Signature<decltype(method), Class, Result, Args...>::erase(method);
}

/// Only for decltype.
template <typename Class, typename Member>
Class* owner_of(Member Class::*member);

} // namespace godot::internal
