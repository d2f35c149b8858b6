// The bracket around replacing the whole song: reset, fill the tables, finish. Main thread only.
#pragma once

namespace wh {

/// Drops the song and its history and writes the values of a new song. The tables stay empty, and recording
/// stays suppressed until finish_song_load.
void reset_song_to_defaults();

/// Resumes recording, counts the song as saved unless it `differs_from_file` (the autosave of a song that was
/// not saved says so), and brings scripts, the window and MIDI output up to date.
void finish_song_load(bool differs_from_file = false);

} // namespace wh
