// Writes the song as a Standard MIDI File of format 1: a tempo track, then a track for each instrument.
//
// The tempo track holds the song's tempo and metre wherever they change. The file holds no bank: drum kits
// play on the drum channel, where other programs look for them. Whatever the song holds, the file is valid.
#pragma once

#include <godot_cpp/variant/packed_byte_array.hpp>

namespace wh {

/// The whole arrangement, moved so that its earliest event is not before the start. An instrument on a
/// channel that the format lacks is written on the least used melodic one, and reported. Main thread only.
godot::PackedByteArray midi_file_write();

} // namespace wh
