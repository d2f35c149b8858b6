// What the user hears of the work beneath the window: the file service, the soundfonts and the render log
// each failure here, and the window shows it as well once it stands. Main thread only.
#pragma once

#include <godot_cpp/variant/string.hpp>

#include <optional>

namespace wh {

/// Why something could not be done; empty if it was done.
using Failure = std::optional<godot::String>;

/// The path as a user finds it: one in the user's data folder, which a user:// path names, as the system
/// names it; any other as it is.
godot::String shown_path(const godot::String& path);

/// Logs "Can't <action> <path>: <reason>" if there is a failure, and says whether there was.
bool report(const Failure& failure, const char* action, const godot::String& path);

/// Prints `line`, and shows it as a failure is shown: for what the user must know though nothing failed.
void tell_user(const godot::String& line);

/// Where `report` and `tell_user` also send each line, for the user to see. Null: the log alone.
inline void (*report_hook)(const godot::String& line) = nullptr;

} // namespace wh
