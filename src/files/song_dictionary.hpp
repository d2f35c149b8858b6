// A song as the engine dictionary that a .wh file holds, in the current layout and in the older one.
//
// Reading can't fail: check_song_dictionary decides beforehand, while the open song is still there. The
// readers fill a song that has just been reset, under the caller's WriteLock, and load no soundfont. Main
// thread only.
#pragma once

#include "common/report.hpp"
#include "files/song_file.hpp"

#include <godot_cpp/variant/dictionary.hpp>

namespace wh {

/// What check_song_dictionary would say of the open song once it is saved.
[[nodiscard]] Failure check_open_song();
/// The same of any song, such as a copy of the open one, on any thread.
[[nodiscard]] Failure check_song(const ModelState& song);

/// Refuses what holds no usable song: an unknown version, no page, ticks per beat that are not positive, or
/// more contents rows than `limits::contents_rows`.
[[nodiscard]] Failure check_song_dictionary(const godot::Dictionary& dictionary);

/// Older files have no version.
bool is_legacy_song_dictionary(const godot::Dictionary& dictionary);

/// Keeps the file's ids and id counter. Takes the rows that were read straight from the file.
void read_song_dictionary(StoredSong& song);

/// Gives every record a new id, and rescales notes and controller changes to the song's ticks per beat.
void read_song_dictionary_legacy(const godot::Dictionary& dictionary);

} // namespace wh
