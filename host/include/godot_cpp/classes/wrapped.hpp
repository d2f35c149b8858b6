// The macros that make a C++ class known to the engine: GDCLASS in an extension, ENGINE_CLASS in the engine
// itself.
#pragma once

#include <godot_cpp/core/memory.hpp>
#include <godot_cpp/variant/string_name.hpp>

#include <type_traits>

namespace godot {

// Gives each class a name, a record looked up once by that name, and overrides that link it to its
// parent. `_notify` and `_revert` climb the hierarchy by calling the parent's version, and compare
// member pointer types to tell whether a class declares a handler itself: an inherited
// `_notification` has the base's type and is skipped, or it would run twice. The type of
// `_property_can_revert` alone picks the class that answers both revert questions. An engine class
// also registers itself, after its parent, with a factory and a bind step, which is null when the
// step is merely inherited.
class ClassDB;

namespace internal {

// Left incomplete on purpose of use: the macros pass it on only by reference or pointer, so code
// that uses them needs no knowledge of its fields. The records form a chain, since an engine class
// hands its parent's record to `register_class`.
struct ClassRecord;
using Factory = Object* (*)();
using BindStep = void (*)();

/// The one record of that name, empty until the class is registered. It lasts as long as the process.
ClassRecord& class_record(const char* name);
// `get_class_static` hands this reference straight on to its callers, so the name has to outlive
// the call and must not be a temporary.
const StringName& class_name(const ClassRecord& record);
/// Registers the class and runs its bind step, unless it is registered already. `create` and `bind` may be
/// null.
void register_class(ClassRecord& record, const ClassRecord* parent, Factory create, BindStep bind,
                    bool is_engine_class);
// `ENGINE_VIRTUAL` calls this with the record of T, not of the class that declares the virtual. A
// method counts as overridden when its member pointer type differs: for
// `_get_contents_minimum_size`, Window's is a pointer to a member of Window and PopupMenu's to a
// member of PopupMenu. A class that inherits PopupMenu's override differs from Window as well, so
// an override in a class between the two is noted too.
void note_override(ClassRecord& record, const char* method);

/// Null if the class cannot be made without arguments.
template <typename T>
Factory factory_of() {
    // Settled at compile time, so the branch not taken is never instantiated. With a plain `if`,
    // `memnew(T)` would have to compile even for an abstract class or one whose constructor needs
    // arguments. T must be complete here, which holds in `_register_engine_class`, because member
    // function bodies are compiled as if after the class.
    if constexpr (std::is_default_constructible_v<T>) {
        // The lambda captures nothing, so it converts to a plain function pointer. Its return type
        // is spelled out because it would otherwise be deduced as T*, and a function that returns
        // T* does not convert to Factory. Whoever calls the factory receives an object that
        // nothing here will free.
        return []() -> Object* { return memnew(T); };
    } else {
        // `register_class` accepts null here, so such a class still gets its record filled, only
        // without a way to create instances by name.
        return nullptr;
    }
}

} // namespace internal
} // namespace godot

// A class's own `void _notification(int)` hears every notification, after those of its bases unless reversed.
#define GODOT_CLASS_MEMBERS(m_class, m_inherits)                                                             \
    friend class ::godot::ClassDB;                                                                           \
                                                                                                             \
public:                                                                                                      \
    using self_type = m_class;                                                                               \
    using parent_type = m_inherits;                                                                          \
    static constexpr const char* _class_name = #m_class;                                                     \
    static ::godot::internal::ClassRecord& _class_record() {                                                 \
        static ::godot::internal::ClassRecord& record = ::godot::internal::class_record(_class_name);        \
        return record;                                                                                       \
    }                                                                                                        \
    static const ::godot::StringName& get_class_static() {                                                   \
        return ::godot::internal::class_name(_class_record());                                               \
    }                                                                                                        \
                                                                                                             \
protected:                                                                                                   \
    const ::godot::internal::ClassRecord& _instance_record() const override {                                \
        return _class_record();                                                                              \
    }                                                                                                        \
    void _notify(int what, bool reversed) override {                                                         \
        if (!reversed) {                                                                                     \
            m_inherits::_notify(what, reversed);                                                             \
        }                                                                                                    \
        if (std::is_same_v<decltype(&m_class::_notification), void (m_class::*)(int)>) {                     \
            m_class::_notification(what);                                                                    \
        }                                                                                                    \
        if (reversed) {                                                                                      \
            m_inherits::_notify(what, reversed);                                                             \
        }                                                                                                    \
    }                                                                                                        \
    bool _revert(const ::godot::StringName& property, ::godot::Variant* value) const override {              \
        using CanRevert = bool (m_class::*)(const ::godot::StringName&) const;                               \
        if (!std::is_same_v<decltype(&m_class::_property_can_revert), CanRevert>) {                          \
            return m_inherits::_revert(property, value);                                                     \
        }                                                                                                    \
        return value ? m_class::_property_get_revert(property, *value)                                       \
                     : m_class::_property_can_revert(property);                                              \
    }

// Adds no registration of its own. `_register_engine_class` and `_register_engine_base` are
// therefore inherited, and calling either on an extension class registers its nearest engine base,
// not the class itself. The macro ends in `private:`, so members written straight after it are
// private until the class names another access level. The parent has to be a class that uses one
// of these macros, or Object, since the overrides call its `_notify` and `_revert`.
#define GDCLASS(m_class, m_inherits)                                                                         \
    GODOT_CLASS_MEMBERS(m_class, m_inherits)                                                                 \
private:

/// An engine class registers itself when it is first needed. Its `_bind_methods` is optional.
#define ENGINE_CLASS(m_class, m_inherits)                                                                    \
    GODOT_CLASS_MEMBERS(m_class, m_inherits)                                                                 \
    void _register_engine_base() const override {                                                            \
        _register_engine_class();                                                                            \
    }                                                                                                        \
    static ::godot::internal::BindStep _bind_step() {                                                        \
        return &m_class::_bind_methods;                                                                      \
    }                                                                                                        \
                                                                                                             \
public:                                                                                                      \
    static void _register_engine_class() {                                                                   \
        m_inherits::_register_engine_class();                                                                \
        ::godot::internal::register_class(                                                                   \
            _class_record(), &m_inherits::_class_record(), ::godot::internal::factory_of<m_class>(),         \
            _bind_step() == m_inherits::_bind_step() ? nullptr : _bind_step(), true);                        \
    }                                                                                                        \
                                                                                                             \
private:

/// In an engine class's `template <typename T> static void register_virtuals()`: notes whether T overrides
/// the method. As in the engine's binding, an override that is not public fails to compile.
#define ENGINE_VIRTUAL(m_method)                                                                             \
    if constexpr (!std::is_same_v<decltype(&T::m_method), decltype(&self_type::m_method)>) {                 \
        ::godot::internal::note_override(T::_class_record(), #m_method);                                     \
    }
