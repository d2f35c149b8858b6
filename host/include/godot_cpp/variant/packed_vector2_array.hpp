// A contiguous array of points.
#pragma once

#include <godot_cpp/variant/packed_array.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

class PackedVector2Array : public internal::PackedArray<PackedVector2Array, Vector2> {
public:
    using PackedArray::PackedArray;
};

} // namespace godot
