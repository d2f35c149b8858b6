// A contiguous array of 32-bit integers.
#pragma once

#include <godot_cpp/variant/packed_array.hpp>

namespace godot {

class PackedInt32Array : public internal::PackedArray<PackedInt32Array, int32_t> {
public:
    using PackedArray::PackedArray;
};

} // namespace godot
