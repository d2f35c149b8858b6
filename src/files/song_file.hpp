// A song file, read and written straight between the model and its bytes.
//
// The file holds the song dictionary in the engine's encoding, and most of it, for a song of many notes, is
// the contents rows: those go between the bytes and the model's lists without a dictionary for each note. The
// rest of the song is small, and is read as the engine decodes it. The bytes are exactly those that
// `store_var` gives for the song dictionary. Main thread only, but for the writing of a copy.
#pragma once

#include "common/report.hpp"
#include "model/model.hpp"

#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/string.hpp>

#include <optional>

namespace wh {

/// What a song file holds, before it takes the place of the open song.
struct StoredSong {
    /// Without the keys of the rows below when they were read straight from the bytes.
    godot::Dictionary dictionary;
    ModelList<InstrumentContents> instrument_contents;
    ModelList<ControlChangeGraphContents> control_change_graph_contents;
};

/// Reads each part that the file holds in a layout of its own, such as damage gives, as the engine would.
/// Holds no more than a small part of the bytes at once.
[[nodiscard]] Failure read_song_file(const godot::String& path, StoredSong& song);

/// What a file of the open song says beside the song. A save of the user's names the file as the song's own;
/// the autosave, a copy for safety and no save, keeps whether the song differs from its own file, after all
/// else.
struct SongFileNotes {
    const godot::String* song_path = nullptr;
    std::optional<bool> unsaved_changes;
};

/// A song and the counter that its next new record takes its id from.
struct SongToWrite {
    ModelState& song;
    int64_t id_counter;
};

/// Writes the open song, with what `notes` says of it.
[[nodiscard]] Failure write_song_file(const godot::String& path, const SongFileNotes& notes);
/// Writes a song that nothing else touches meanwhile, such as a copy of the open one, on any thread.
[[nodiscard]] Failure write_song_file(const godot::String& path, const SongFileNotes& notes,
                                      const SongToWrite& source);

} // namespace wh
