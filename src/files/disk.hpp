// Whole files, read and written so that a failure is noticed and does no harm.
//
// Paths are the engine's: absolute, or under res:// or user://. Nothing here logs; a failure comes back as
// its reason, for the caller to report in one line.
#pragma once

#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/string.hpp>

#include <optional>

namespace wh {

/// Why something could not be done, as the end of a sentence; empty if it was done.
using Failure = std::optional<godot::String>;

/// Logs "Can't <action> <path>: <reason>" if there is a failure, and says whether there was.
bool report(const Failure& failure, const char* action, const godot::String& path);

[[nodiscard]] Failure read_file(const godot::String& path, godot::PackedByteArray& bytes);

/// Reads a file that holds one dictionary as `FileAccess::store_var` writes it. Objects are not allowed.
[[nodiscard]] Failure read_dictionary_file(const godot::String& path, godot::Dictionary& dictionary);

/// Writes beside `path`, checks that every byte arrived, and only then takes the place of the old file, which
/// is intact after any failure.
[[nodiscard]] Failure write_file(const godot::String& path, const godot::PackedByteArray& bytes);

/// As safely as write_file.
[[nodiscard]] Failure write_dictionary_file(const godot::String& path, const godot::Dictionary& dictionary);

/// Replaces `to`, if it exists, in one step.
[[nodiscard]] Failure rename_file(const godot::String& from, const godot::String& to);

} // namespace wh
