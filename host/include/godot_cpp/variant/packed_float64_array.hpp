// A contiguous array of 64-bit floats.
#pragma once

#include <godot_cpp/variant/packed_array.hpp>

namespace godot {

class PackedFloat64Array : public internal::PackedArray<PackedFloat64Array, double> {
public:
    using PackedArray::PackedArray;
};

} // namespace godot
