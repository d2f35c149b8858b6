// A contiguous array of 64-bit integers.
#pragma once

#include <godot_cpp/variant/packed_array.hpp>

namespace godot {

class PackedInt64Array : public internal::PackedArray<PackedInt64Array, int64_t> {
public:
    using PackedArray::PackedArray;
};

} // namespace godot
