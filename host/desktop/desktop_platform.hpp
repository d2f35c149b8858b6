// The platform of a desktop: a window, its widgets and its dialogs from Qt, sound from SDL, MIDI from RtMidi.
#pragma once

#include "scene/program.hpp"

#include <memory>

namespace host {

/// At most one at a time. Without a display that can show it, one line on standard error says so, and either
/// the result is null or the process ends with status 1.
std::unique_ptr<Platform> make_desktop_platform(const DisplayOptions& options = {});

} // namespace host
