// The song text format: "WRENHARMONIUM", the id counter, then key=value pairs. It is read and never written.
#pragma once

#include <godot_cpp/variant/string.hpp>

namespace wh {

/// Adds the file's instruments to the open song and its first group, without edits, signals or an undo step.
/// A file that can't be read, or is not of this format, is reported and changes nothing. Main thread only.
void song_text_load(const godot::String& path);

} // namespace wh
