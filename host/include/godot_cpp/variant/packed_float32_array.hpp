// A contiguous array of 32-bit floats.
#pragma once

#include <godot_cpp/variant/packed_array.hpp>

namespace godot {

class PackedFloat32Array : public internal::PackedArray<PackedFloat32Array, float> {
public:
    using PackedArray::PackedArray;
};

} // namespace godot
