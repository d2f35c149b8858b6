// The C++ types that may stand in a bound signature: what the engine is told of each, and how a Variant
// becomes one.
#pragma once

#include <godot_cpp/variant/variant.hpp>

#include <type_traits>

namespace godot {

/// A set of the flags of an enumeration.
template <typename T>
class BitField {
public:
    constexpr BitField(int64_t value) : value_(value) {}

    operator int64_t() const { return value_; }
    operator Variant() const { return value_; }

private:
    int64_t value_;
};

namespace internal {

struct TypeInfo {
    /// NIL stands for Variant as well as for void.
    Variant::Type type = Variant::NIL;
    /// The C++ name of a class or an enumeration, "Variant" or "void"; otherwise null.
    const char* name = nullptr;
};

/// Left undefined for types that cannot be bound. An enumeration needs VARIANT_ENUM_CAST.
template <typename T>
struct TypeOf;

template <typename T, Variant::Type type>
struct BuiltinType {
    static constexpr TypeInfo info{type};
    static T from(const Variant& value) { return value; }
};

template <typename T>
struct EnumType {
    static T from(const Variant& value) { return static_cast<T>(value.operator int64_t()); }
};

template <typename T>
struct TypeOf<const T&> : TypeOf<T> {};

template <>
struct TypeOf<void> {
    static constexpr TypeInfo info{Variant::NIL, "void"};
};

template <>
struct TypeOf<Variant> {
    static constexpr TypeInfo info{Variant::NIL, "Variant"};
    static const Variant& from(const Variant& value) { return value; }
};

#define GODOT_BUILTIN_TYPE(m_type, m_tag)                                                                    \
    template <>                                                                                              \
    struct TypeOf<m_type> : BuiltinType<m_type, Variant::m_tag> {}
GODOT_BUILTIN_TYPE(bool, BOOL);
GODOT_BUILTIN_TYPE(int8_t, INT);
GODOT_BUILTIN_TYPE(int16_t, INT);
GODOT_BUILTIN_TYPE(int32_t, INT);
GODOT_BUILTIN_TYPE(int64_t, INT);
GODOT_BUILTIN_TYPE(uint8_t, INT);
GODOT_BUILTIN_TYPE(uint16_t, INT);
GODOT_BUILTIN_TYPE(uint32_t, INT);
GODOT_BUILTIN_TYPE(uint64_t, INT);
GODOT_BUILTIN_TYPE(float, FLOAT);
GODOT_BUILTIN_TYPE(double, FLOAT);
GODOT_BUILTIN_TYPE(String, STRING);
GODOT_BUILTIN_TYPE(Vector2, VECTOR2);
GODOT_BUILTIN_TYPE(Vector2i, VECTOR2I);
GODOT_BUILTIN_TYPE(Rect2, RECT2);
GODOT_BUILTIN_TYPE(Transform2D, TRANSFORM2D);
GODOT_BUILTIN_TYPE(Color, COLOR);
GODOT_BUILTIN_TYPE(StringName, STRING_NAME);
GODOT_BUILTIN_TYPE(NodePath, NODE_PATH);
GODOT_BUILTIN_TYPE(RID, RID);
GODOT_BUILTIN_TYPE(Callable, CALLABLE);
GODOT_BUILTIN_TYPE(Dictionary, DICTIONARY);
GODOT_BUILTIN_TYPE(Array, ARRAY);
GODOT_BUILTIN_TYPE(PackedByteArray, PACKED_BYTE_ARRAY);
GODOT_BUILTIN_TYPE(PackedInt32Array, PACKED_INT32_ARRAY);
GODOT_BUILTIN_TYPE(PackedInt64Array, PACKED_INT64_ARRAY);
GODOT_BUILTIN_TYPE(PackedFloat32Array, PACKED_FLOAT32_ARRAY);
GODOT_BUILTIN_TYPE(PackedFloat64Array, PACKED_FLOAT64_ARRAY);
GODOT_BUILTIN_TYPE(PackedStringArray, PACKED_STRING_ARRAY);
GODOT_BUILTIN_TYPE(PackedVector2Array, PACKED_VECTOR2_ARRAY);
GODOT_BUILTIN_TYPE(PackedColorArray, PACKED_COLOR_ARRAY);
#undef GODOT_BUILTIN_TYPE

/// The name under which the engine lists an enumeration: the last two parts of its C++ name, as in
/// "Node.Mode".
StringName enum_name(const char* qualified_name);

} // namespace internal
} // namespace godot

/// These two stand at global scope.
#define VARIANT_ENUM_CAST(m_enum)                                                                            \
    namespace godot {                                                                                        \
    template <>                                                                                              \
    struct internal::TypeOf<m_enum> : internal::EnumType<m_enum> {                                           \
        static constexpr internal::TypeInfo info{Variant::INT, #m_enum};                                     \
    };                                                                                                       \
    }
#define VARIANT_BITFIELD_CAST(m_enum)                                                                        \
    VARIANT_ENUM_CAST(m_enum)                                                                                \
    namespace godot {                                                                                        \
    template <>                                                                                              \
    struct internal::TypeOf<BitField<m_enum>> : internal::BuiltinType<int64_t, Variant::INT> {};             \
    }
