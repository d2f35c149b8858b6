// A contiguous array of bytes.
#pragma once

#include <godot_cpp/variant/packed_array.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class PackedByteArray : public internal::PackedArray<PackedByteArray, uint8_t> {
public:
    using PackedArray::PackedArray;

    String get_string_from_utf8() const;
    String hex_encode() const;
};

} // namespace godot
