// The base of every engine class: identity, calls and properties by name, signals and notifications.
#pragma once

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/wrapped.hpp>
#include <godot_cpp/variant/variant.hpp>

namespace godot {

namespace internal {
struct ObjectState;
} // namespace internal

class Object {
public:
    enum ConnectFlags {
        CONNECT_DEFERRED = 1,
        CONNECT_PERSIST = 2,
        CONNECT_ONE_SHOT = 4,
        CONNECT_REFERENCE_COUNTED = 8,
    };
    static constexpr int NOTIFICATION_POSTINITIALIZE = 0;
    static constexpr int NOTIFICATION_PREDELETE = 1;

    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    template <typename T>
    static T* cast_to(Object* object) {
        return dynamic_cast<T*>(object);
    }
    template <typename T>
    static const T* cast_to(const Object* object) {
        return dynamic_cast<const T*>(object);
    }

    static const StringName& get_class_static();
    String get_class() const;
    uint64_t get_instance_id() const;
    String to_string();
    bool is_queued_for_deletion() const;
    void notification(int32_t what, bool reversed = false);

    /// A property that does not exist is passed over in silence, and reads as null.
    void set(const StringName& property, const Variant& value);
    Variant get(const StringName& property) const;

    /// What the inspector's revert arrow asks: the answers of the class's own `_property_can_revert` and
    /// `_property_get_revert`, or of its nearest base that has them. Without them nothing reverts, to null.
    bool property_can_revert(const StringName& property) const;
    Variant property_get_revert(const StringName& property) const;

    bool has_method(const StringName& method) const;
    /// A call that cannot be made is reported and gives null.
    template <typename... Args>
    Variant call(const StringName& method, const Args&... arguments) {
        return Callable(this, method).call(arguments...);
    }
    template <typename... Args>
    Variant call_deferred(const StringName& method, const Args&... arguments) {
        Callable(this, method).call_deferred(arguments...);
        return {};
    }

    bool has_signal(const StringName& signal) const;
    bool has_connections(const StringName& signal) const;
    /// Callables that differ only in their bound arguments count as the same connection.
    Error connect(const StringName& signal, const Callable& callable, uint32_t flags = 0);
    void disconnect(const StringName& signal, const Callable& callable);
    bool is_connected(const StringName& signal, const Callable& callable) const;
    /// The handlers run on this thread, in the order of their connection, before it returns.
    template <typename... Args>
    Error emit_signal(const StringName& signal, const Args&... arguments) {
        return emit_with(signal, {Variant(arguments)...});
    }

    // What the class macros build on.
    using self_type = Object;
    static constexpr const char* _class_name = "Object";
    static internal::ClassRecord& _class_record();
    static void _register_engine_class();
    template <typename T>
    static void register_virtuals() {}

protected:
    static void _bind_methods() {}
    void _notification(int /*what*/) {}
    bool _property_can_revert(const StringName& /*property*/) const { return false; }
    bool _property_get_revert(const StringName& /*property*/, Variant& /*value*/) const { return false; }

    static internal::BindStep _bind_step() { return &_bind_methods; }
    virtual const internal::ClassRecord& _instance_record() const { return _class_record(); }
    virtual void _register_engine_base() const { _register_engine_class(); }
    virtual void _notify(int /*what*/, bool /*reversed*/) {}
    /// With a value to fill, `_property_get_revert`; without, `_property_can_revert`.
    virtual bool _revert(const StringName& /*property*/, Variant* /*value*/) const { return false; }

private:
    friend class ClassDB;
    friend struct internal::Access;

    Error emit_with(const StringName& signal, internal::Arguments arguments);

    internal::ObjectState* object_state_;
};

} // namespace godot
