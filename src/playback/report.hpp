// What the user hears of the work beneath the window: the file service, the soundfonts and the render log
// each failure here, and the window shows it as well. Main thread only.
#pragma once

#include <godot_cpp/variant/string.hpp>

#include <optional>

namespace wh {

/// Why something could not be done; empty if it was done.
using Failure = std::optional<godot::String>;

/// Logs "Can't <action> <path>: <reason>" if there is a failure, and says whether there was.
bool report(const Failure& failure, const char* action, const godot::String& path);

/// Where `report` also sends each line that it logs, for the user to see. Null: the log alone.
inline void (*report_hook)(const godot::String& line) = nullptr;

} // namespace wh
