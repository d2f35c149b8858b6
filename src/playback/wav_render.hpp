// Renders the song to a WAV file, faster than real time, on a synthesizer of its own.
//
// The file holds the first page's intro and then every arrangement entry in order, up to the end of the last
// page. Skipped entries and muted instruments are in it too.
#pragma once

#include <godot_cpp/variant/string.hpp>

#include <filesystem>

namespace wh {

/// `soundfont` is a path of the system's, or empty; without one that loads, the file is silent. A failure is
/// reported to the engine's error log. Main thread only.
void render_wav(const godot::String& path, const std::filesystem::path& soundfont);

} // namespace wh
