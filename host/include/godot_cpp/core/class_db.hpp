// The registration of classes, and of the methods, properties, signals and constants that scripts see of
// them. It belongs on the main thread, before other threads use the class.
#pragma once

#include <godot_cpp/core/binder_common.hpp>
#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/core/object.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include <list>

namespace godot {

// Turns C++ classes and members into registrations with the engine. The templates work out types,
// names and call functions at compile time, then hand them to functions that are not templates,
// each entry being filed under a class name. register_class also passes on the class's
// _bind_methods, the place for the bind and add calls. The macros take the class name from
// get_class_static(), so they have to be used inside the class they describe.
class MethodBind;

struct MethodDefinition {
    StringName name;
    std::list<StringName> args;

    MethodDefinition() = default;
    // Not explicit, so a StringName alone can stand for a definition whose arguments have no
    // names.
    MethodDefinition(StringName method) : name(method) {}
};

namespace internal {
MethodDefinition define_method(const StringName& name, std::initializer_list<StringName> arguments);
} // namespace internal

// D_METHOD("move", "x", "y") becomes define_method("move", {"x", "y"}), each name being converted
// to a StringName in the braced list.
template <typename... Names>
MethodDefinition D_METHOD(StringName name, Names... arguments) {
    return internal::define_method(name, {arguments...});
}

class ClassDB {
public:
    // T must be constructible without arguments and not abstract, since the factory makes it with
    // a bare memnew(T).
    template <typename T>
    static void register_class(bool /*is_virtual*/ = false) {
        add_class<T>([]() -> Object* { return memnew(T); });
    }

    /// Binds to the class that declares the method. The defaults are those of the last arguments.
    template <typename N, typename M, typename... Defaults>
    static MethodBind* bind_method(N definition, M method, Defaults... defaults) {
        using Owner = std::remove_pointer_t<decltype(internal::owner_of(method))>;
        // The type of &Derived::method names the base class if the method is only inherited, so
        // Owner, and with it the registration, is that base.
        return add_method(Owner::get_class_static(), definition, internal::member_invoker(method),
                          {Variant(defaults)...});
    }
    // The class name must be given here, because the type of a static function does not mention
    // its class.
    template <typename N, typename M, typename... Defaults>
    static MethodBind* bind_static_method(StringName class_name, N definition, M function,
                                          Defaults... defaults) {
        return add_method(class_name, definition, internal::static_invoker(function), {Variant(defaults)...});
    }

    /// The accessors must be bound already. With an index they take it as their first argument.
    static void add_property(const StringName& class_name, const PropertyInfo& info, const StringName& setter,
                             const StringName& getter, int index = -1);
    static void add_property_group(const StringName& class_name, const String& name, const String& prefix);
    static void add_signal(const StringName& class_name, const MethodInfo& signal);
    static void bind_integer_constant(const StringName& class_name, const StringName& enum_name,
                                      const StringName& constant_name, int64_t value,
                                      bool is_bitfield = false);

    static bool class_exists(const StringName& class_name);
    static bool can_instantiate(const StringName& class_name);
    static Variant instantiate(const StringName& class_name);
    static bool is_parent_class(const StringName& class_name, const StringName& inherits);
    static int64_t class_get_integer_constant(const StringName& class_name, const StringName& name);
    static PackedStringArray class_get_enum_constants(const StringName& class_name,
                                                      const StringName& enum_name,
                                                      bool no_inheritance = false);

private:
    // Wraps a function's address in a type, so that std::is_same_v can compare two addresses at
    // compile time.
    template <internal::BindStep>
    struct BindTag {};

    template <typename T>
    static void add_class(internal::Factory create) {
        using Parent = typename T::parent_type;
        // A class that leaves out GDCLASS inherits self_type from its parent, which then names the
        // parent and not T.
        static_assert(std::is_same_v<typename T::self_type, T>, "The class must use GDCLASS.");
        // Without a declaration of its own, &T::_bind_methods is the parent's function. Both tags
        // are then the same type and compilation stops, where otherwise the parent's members would
        // be bound a second time for T.
        static_assert(!std::is_same_v<BindTag<&T::_bind_methods>, BindTag<&Parent::_bind_methods>>,
                      "The class must declare its own 'static void _bind_methods()'.");
        T::_register_engine_class();
        internal::register_class(T::_class_record(), &Parent::_class_record(), create, &T::_bind_methods,
                                 false);
        T::template register_virtuals<T>();
    }

    // The defaults sit in a temporary array that ends with the caller's statement, so values that
    // are to last must be copied from it, not pointed to.
    static MethodBind* add_method(const StringName& class_name, const MethodDefinition& definition,
                                  const internal::Invoker& invoker, internal::Arguments defaults);
};

} // namespace godot

// Passes its value through unchanged; the bind functions do the conversion to Variant.
#define DEFVAL(m_value) (m_value)

// The enumeration is found from the constant's own type, which therefore needs VARIANT_ENUM_CAST.
// The constant is registered exactly as spelled here, so a qualified spelling would become part of
// its name. It must also convert implicitly to int64_t, which the constants of an enum class do
// not.
#define BIND_ENUM_CONSTANT(m_constant)                                                                       \
    ::godot::ClassDB::bind_integer_constant(                                                                 \
        get_class_static(),                                                                                  \
        ::godot::internal::enum_name(::godot::internal::TypeOf<decltype(m_constant)>::info.name),            \
        #m_constant, m_constant);

#define GDREGISTER_CLASS(m_class) ::godot::ClassDB::register_class<m_class>();
