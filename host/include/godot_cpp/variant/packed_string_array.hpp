// A contiguous array of strings.
#pragma once

#include <godot_cpp/variant/packed_array.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class PackedStringArray : public internal::PackedArray<PackedStringArray, String> {
public:
    using PackedArray::PackedArray;

    void sort();
};

} // namespace godot
