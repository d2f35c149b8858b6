// Where res:// and user:// are. Set them before other threads use files.
#pragma once

#include <godot_cpp/variant/string.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace host {

/// Makes the folder res:// and the working directory. False if there is no such folder.
bool set_project_dir(const std::filesystem::path& folder);
/// Makes the folder user://, creating it if need be. False if that fails.
bool set_user_dir(const std::filesystem::path& folder);
/// The project's folder among the user's XDG data, by the setting "application/config/name".
std::filesystem::path default_user_dir();

/// Empty for a user:// path until that folder is set, so that no test touches the user's own files by
/// accident.
std::filesystem::path native_path(const godot::String& path);

/// Reads res://project.godot into ProjectSettings. A failure is reported.
bool load_project_settings();

/// Plays a full disk: files take this many more bytes in all, and FileAccess drops the rest but reports
/// success. No value lifts the limit.
void set_free_disk_space(std::optional<uint64_t> bytes);

} // namespace host
