// An owning pointer to a RefCounted. One made from an object of another class is null.
#pragma once

#include <godot_cpp/classes/ref_counted.hpp>

namespace godot {

// The constructors that receive an object lead to the one that takes a raw pointer, which adds the
// reference, and the destructor gives it up through `unref`. Assignments and `instantiate` first
// build a temporary Ref and then swap with it, so the old object is let go when the temporary
// dies.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : object_(object) {
        if (object_) {
            object_->reference();
        }
    }
    Ref(const Ref& other) : Ref(other.object_) {}
    template <typename Other>
    Ref(const Ref<Other>& other) : Ref(Object::cast_to<T>(static_cast<Object*>(other.ptr()))) {}
    Ref(const Variant& value) : Ref(Object::cast_to<T>(value.get_validated_object())) {}
    ~Ref() { unref(); }

    void operator=(const Ref& other) { take(Ref(other)); }
    template <typename Other>
    void operator=(const Ref<Other>& other) {
        take(Ref(other));
    }
    void operator=(const Variant& value) { take(Ref(value)); }

    template <typename... Args>
    void instantiate(Args... arguments) {
        // The count starts at zero and the temporary Ref raises it to one; the swap moves that
        // reference here.
        take(Ref(memnew(T(arguments...))));
    }
    void unref() {
        // Cleared before the object is freed, so code that runs during its destruction finds this
        // Ref null.
        T* object = std::exchange(object_, nullptr);
        if (object && object->unreference()) {
            memdelete(object);
        }
    }

    bool is_valid() const { return object_ != nullptr; }
    bool is_null() const { return object_ == nullptr; }
    T* ptr() const { return object_; }
    T* operator->() const { return object_; }
    /// A pointer, as in the engine's binding.
    T* operator*() const { return object_; }
    bool operator==(const T* other) const { return object_ == other; }
    bool operator==(const Ref& other) const { return object_ == other.object_; }
    bool operator<(const Ref& other) const { return object_ < other.object_; }
    operator Variant() const { return Variant(object_); }

private:
    // The new object is already referenced here, so assigning a Ref to itself cannot free its
    // object.
    void take(Ref&& other) { std::swap(object_, other.object_); }

    T* object_ = nullptr;
};

template <typename T>
struct internal::TypeOf<Ref<T>> {
    static constexpr TypeInfo info{Variant::OBJECT, T::_class_name};
    static Ref<T> from(const Variant& value) { return Ref<T>(value); }
};

} // namespace godot
