// A contiguous array of colours.
#pragma once

#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/packed_array.hpp>

namespace godot {

class PackedColorArray : public internal::PackedArray<PackedColorArray, Color> {
public:
    using PackedArray::PackedArray;
};

} // namespace godot
