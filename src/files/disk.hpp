// Reads and writes whole files: plain bytes, or one engine dictionary. Nothing here logs.
#pragma once

#include "common/file_replacement.hpp"

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/string.hpp>

namespace wh {

[[nodiscard]] Failure read_file(const godot::String& path, godot::PackedByteArray& bytes);

/// Opens a file that holds one value as `FileAccess::store_var` writes it, and reads the length that it
/// begins with, which the file is checked to hold.
[[nodiscard]] Failure open_stored_value(const godot::String& path, godot::Ref<godot::FileAccess>& file,
                                        int64_t& length);

/// Reads a file that holds one dictionary as `FileAccess::store_var` writes it. Objects are not allowed.
[[nodiscard]] Failure read_dictionary_file(const godot::String& path, godot::Dictionary& dictionary);

// After any failure of these two, the file that was at `path` is intact.

[[nodiscard]] Failure write_file(const godot::String& path, const godot::PackedByteArray& bytes);
[[nodiscard]] Failure write_dictionary_file(const godot::String& path, const godot::Dictionary& dictionary);

} // namespace wh
