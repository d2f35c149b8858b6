// The engine's binary format of a Variant, as store_var and var_to_bytes write it.
// Objects, callables, RIDs and node paths are not stored. Each failure is reported and gives no value.
#pragma once

#include <godot_cpp/variant/variant.hpp>

#include <optional>
#include <span>

namespace host {

std::optional<godot::PackedByteArray> encode_variant(const godot::Variant& value);
/// Safe on any bytes: the memory that it takes is in proportion to them. Bytes after the value are ignored.
std::optional<godot::Variant> decode_variant(std::span<const uint8_t> bytes);

} // namespace host
