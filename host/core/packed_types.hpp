// Lets the core treat the packed arrays of every element type alike.
#pragma once

#include <godot_cpp/variant/variant.hpp>

namespace host {

/// Calls `visit` with an empty packed array of that type. False if the type is no packed array.
template <typename Visitor>
bool visit_packed_type(godot::Variant::Type type, Visitor visit) {
    using namespace godot;
    const auto with = [&](auto empty) {
        visit(empty);
        return true;
    };
    switch (type) {
    case Variant::PACKED_BYTE_ARRAY:
        return with(PackedByteArray());
    case Variant::PACKED_INT32_ARRAY:
        return with(PackedInt32Array());
    case Variant::PACKED_INT64_ARRAY:
        return with(PackedInt64Array());
    case Variant::PACKED_FLOAT32_ARRAY:
        return with(PackedFloat32Array());
    case Variant::PACKED_FLOAT64_ARRAY:
        return with(PackedFloat64Array());
    case Variant::PACKED_STRING_ARRAY:
        return with(PackedStringArray());
    case Variant::PACKED_VECTOR2_ARRAY:
        return with(PackedVector2Array());
    case Variant::PACKED_COLOR_ARRAY:
        return with(PackedColorArray());
    default:
        return false;
    }
}

inline bool is_list(godot::Variant::Type type) {
    return type >= godot::Variant::ARRAY;
}

} // namespace host
