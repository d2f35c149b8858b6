// A value of any of the engine's types. Conversions never fail: what does not convert gives the type's empty
// value.
#pragma once

#include <godot_cpp/core/error_macros.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/callable.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/node_path.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/packed_color_array.hpp>
#include <godot_cpp/variant/packed_float32_array.hpp>
#include <godot_cpp/variant/packed_float64_array.hpp>
#include <godot_cpp/variant/packed_int32_array.hpp>
#include <godot_cpp/variant/packed_int64_array.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/packed_vector2_array.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/rid.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/string_name.hpp>
#include <godot_cpp/variant/transform2d.hpp>
#include <godot_cpp/variant/vector2.hpp>
#include <godot_cpp/variant/vector2i.hpp>

namespace godot {

// A type tag, two plain words and a shared block. The tag decides how the rest is read, so the
// three have to change together.
class Variant {
public:
    /// The numbers are those of the engine's files. The gaps are types that the stand-in lacks.
    enum Type {
        NIL = 0,
        BOOL = 1,
        INT = 2,
        FLOAT = 3,
        STRING = 4,
        VECTOR2 = 5,
        VECTOR2I = 6,
        RECT2 = 7,
        TRANSFORM2D = 11,
        COLOR = 20,
        STRING_NAME = 21,
        NODE_PATH = 22,
        RID = 23,
        OBJECT = 24,
        CALLABLE = 25,
        DICTIONARY = 27,
        ARRAY = 28,
        PACKED_BYTE_ARRAY = 29,
        PACKED_INT32_ARRAY = 30,
        PACKED_INT64_ARRAY = 31,
        PACKED_FLOAT32_ARRAY = 32,
        PACKED_FLOAT64_ARRAY = 33,
        PACKED_STRING_ARRAY = 34,
        PACKED_VECTOR2_ARRAY = 35,
        PACKED_COLOR_ARRAY = 37,
        // A bound and not a type. Without its explicit number it would be 38, one more than the
        // entry above.
        VARIANT_MAX = 39,
    };

    Variant() = default;
    // Without this overload a nullptr would be ambiguous between the character pointers and the
    // object pointer.
    Variant(std::nullptr_t) {}
    // The value goes into the first word; the second is left at zero.
    Variant(bool value) : type_(BOOL), words_{value} {}
    Variant(int64_t value) : type_(INT), words_{value} {}
    // Each integer width has its own overload, since an int would otherwise convert equally well
    // to bool, int64_t or double. The braces allow widening only, so -1 stays -1.
    Variant(int32_t value) : Variant(int64_t{value}) {}
    Variant(int16_t value) : Variant(int64_t{value}) {}
    Variant(int8_t value) : Variant(int64_t{value}) {}
    // Values above the int64_t maximum wrap to negative ones: 2^64 - 1 is stored as -1. The cast
    // in operator uint64_t is the reverse of this one.
    Variant(uint64_t value) : Variant(static_cast<int64_t>(value)) {}
    Variant(uint32_t value) : Variant(int64_t{value}) {}
    Variant(uint16_t value) : Variant(int64_t{value}) {}
    Variant(uint8_t value) : Variant(int64_t{value}) {}
    Variant(double value);
    // Widening is exact but does not restore decimals: 0.1f is held as about 0.10000000149, which
    // is not equal to the double 0.1.
    Variant(float value) : Variant(double{value}) {}
    /// Reads Latin-1.
    Variant(const char* latin1);
    Variant(const char32_t* text) : Variant(String(text)) {}
    Variant(const String& value);
    Variant(const Vector2& value);
    Variant(const Vector2i& value);
    Variant(const Rect2& value);
    Variant(const Transform2D& value);
    Variant(const Color& value);
    Variant(const StringName& value);
    Variant(const NodePath& value);
    // The qualified name is needed because the enumerator RID hides the class inside Variant.
    Variant(const godot::RID& value);
    /// Holds a reference to a RefCounted. Any other object reads as null once it has been freed.
    Variant(const Object* value);
    Variant(const Callable& value);
    Variant(const Dictionary& value);
    Variant(const Array& value);
    Variant(const PackedByteArray& value);
    Variant(const PackedInt32Array& value);
    Variant(const PackedInt64Array& value);
    Variant(const PackedFloat32Array& value);
    Variant(const PackedFloat64Array& value);
    Variant(const PackedStringArray& value);
    Variant(const PackedVector2Array& value);
    Variant(const PackedColorArray& value);

    Variant(const Variant& other) = default;
    // The source becomes null. If it kept its type, it would claim a value whose block has moved
    // away. Its words are left as they were, as null does not use them.
    Variant(Variant&& other) noexcept
        : type_(std::exchange(other.type_, NIL)), words_{other.words_[0], other.words_[1]},
          data_(std::move(other.data_)) {}
    // The copy is complete before this value gives up anything. That matters when `other` is this
    // very value, or lies in a container that only this value keeps alive.
    Variant& operator=(const Variant& other) { return *this = Variant(other); }
    Variant& operator=(Variant&& other) noexcept;
    ~Variant() = default;

    operator bool() const { return booleanize(); }
    operator int64_t() const;
    // The narrower integers keep the low bits and do not clamp: 4294967297 becomes 1 as an
    // int32_t.
    operator int32_t() const { return static_cast<int32_t>(operator int64_t()); }
    operator int16_t() const { return static_cast<int16_t>(operator int64_t()); }
    operator int8_t() const { return static_cast<int8_t>(operator int64_t()); }
    operator uint64_t() const { return static_cast<uint64_t>(operator int64_t()); }
    // Negative numbers wrap: -1 becomes 4294967295.
    operator uint32_t() const { return static_cast<uint32_t>(operator int64_t()); }
    operator uint16_t() const { return static_cast<uint16_t>(operator int64_t()); }
    operator uint8_t() const { return static_cast<uint8_t>(operator int64_t()); }
    operator double() const;
    // Rounds to what a float can hold: 16777217 becomes 16777216.
    operator float() const { return static_cast<float>(operator double()); }
    operator String() const { return stringify(); }
    operator Vector2() const;
    operator Vector2i() const;
    operator Rect2() const;
    operator Transform2D() const;
    operator Color() const;
    operator StringName() const;
    operator NodePath() const;
    operator godot::RID() const;
    // Goes through the validated lookup, so callers have to expect null even from a Variant of
    // type OBJECT.
    operator Object*() const { return get_validated_object(); }
    operator Callable() const;
    operator Dictionary() const;
    operator Array() const;
    operator PackedByteArray() const;
    operator PackedInt32Array() const;
    operator PackedInt64Array() const;
    operator PackedFloat32Array() const;
    operator PackedFloat64Array() const;
    operator PackedStringArray() const;
    operator PackedVector2Array() const;
    operator PackedColorArray() const;

    Type get_type() const { return type_; }
    static String get_type_name(Type type);

    Object* get_validated_object() const;
    bool booleanize() const;
    /// Null gives "<null>".
    String stringify() const;
    Variant duplicate(bool deep = false) const;
    uint32_t hash() const;

    /// Values of two types always differ, even 1 and 1.0.
    bool operator==(const Variant& other) const;
    bool operator!=(const Variant& other) const { return !(*this == other); }

private:
    friend struct internal::Access;

    // Starts as null, which is what the default constructor and the nullptr one rely on.
    Type type_ = NIL;
    // BOOL and INT use the first word. Zeroed, so that moving a Variant never reads an
    // indeterminate word.
    int64_t words_[2] = {};
    internal::Shared data_;
};

// This and the next three templates are defined here and not beside their classes, because they
// build Variants and so need the complete type. Each argument is converted on its own, and the
// temporaries last until call_with() has returned.
template <typename... Args>
Variant Callable::call(const Args&... arguments) const {
    return call_with({Variant(arguments)...});
}

template <typename... Args>
void Callable::call_deferred(const Args&... arguments) const {
    // Gives nothing back, since the call has not run yet when this returns.
    defer_with({Variant(arguments)...});
}

template <typename... Args>
Callable Callable::bind(const Args&... arguments) const {
    return bind_with({Variant(arguments)...});
}

// The values are always wrapped in an Array, even a single one. An Array passed as an argument is
// therefore one value for one placeholder, whereas `text % array` spreads its elements over the
// placeholders.
template <typename... Args>
String vformat(const String& text, const Args... arguments) {
    return text % Array::make(arguments...);
}

} // namespace godot
