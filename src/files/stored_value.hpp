// The engine's encoding of a stored value, as `FileAccess::store_var` writes it, for what is written and read
// here without the engine's help.
//
// A value is a 32-bit header, with its type in the low byte, and then its content padded to four bytes.
// Numbers are little-endian. Whole and real numbers take 32 bits where that keeps them exact, and 64 bits
// with the wide flag otherwise. Arrays and dictionaries give their number of elements, then the elements,
// keys before values.
#pragma once

#include <godot_cpp/variant/variant.hpp>

#include <bit>
#include <cstddef>
#include <cstdint>

namespace wh::stored {

static_assert(std::endian::native == std::endian::little, "Numbers are copied as they lie in memory.");

constexpr uint32_t wide_flag = 1 << 16;
constexpr uint32_t count_mask = 0x7FFFFFFF;
constexpr size_t word_size = 4;

/// A file begins with the length of its value, in one word.
constexpr size_t length_prefix_size = word_size;

constexpr uint32_t header(godot::Variant::Type type, uint32_t flags = 0) {
    return static_cast<uint32_t>(type) | flags;
}

constexpr size_t padding_after(size_t size) {
    return (word_size - size % word_size) % word_size;
}

} // namespace wh::stored
