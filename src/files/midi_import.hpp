// Turns what was read from a Standard MIDI File into the song.
#pragma once

#include "files/midi_reader.hpp"

namespace wh {

/// Adds an instrument for each channel and program, with its notes and lanes on the editing page, and sets
/// the song's ticks per beat and its tempo: the one the file starts with, and each later change on that page.
/// For a song that has just been reset and given that page. Main thread only, under the caller's WriteLock.
void midi_file_import(const MIDIFileContent& content);

} // namespace wh
