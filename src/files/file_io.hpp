// The song file service: start-up load, open, save, autosave, the recent files, MIDI import and export.
//
// A file that can't be read or written never costs a song, neither the open one nor the one on disk. Each
// such failure puts one line in the engine's error log, with the path and the reason. Main thread only.
#pragma once

#include "common/file_lock.hpp"
#include "files/background_autosave.hpp"

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/string.hpp>

#include <optional>

namespace wh {

/// The service's calls into the window. A hook that is null is passed over.
struct FileHooks {
    /// The list of recent files has changed.
    void (*refresh_recent_menu)() = nullptr;
    /// A MIDI file has been imported, and the view should frame it.
    void (*set_camera_to_ideal_state)() = nullptr;
};

inline FileHooks file_hooks;

class FileIO : public godot::Object {
    GDCLASS(FileIO, godot::Object)

public:
    /// Loads the autosave, or else makes a new song. An autosave that is refused is renamed aside. While
    /// another running editor keeps the autosave, this one makes a new song and keeps none.
    void init();

    /// Replaces the song by one page and one instrument.
    void new_song();

    /// Replaces the song by the file's. When it returns false, the song, its path and its undo history are as
    /// they were. With `is_auto` the song keeps the path stored in the file, and whether it differs from that
    /// file, and the recent files stay as they are.
    bool load_song(const godot::String& path, bool is_auto);

    /// Writes the song to `path`, with ".wh" appended if it lacks that, which becomes the song's path and
    /// clears its unsaved flag unless `is_auto`. When it returns false, the file, the song's path and its
    /// unsaved flag are as they were.
    bool save_song(const godot::String& path, bool is_auto);

    /// Does nothing for a song that has no path yet.
    void save_song_current_path();

    /// Saves a copy of the song where `init` looks for it, with whether it has unsaved changes.
    void auto_save();
    /// The same, once a write in the background has ended. False when the copy could not be saved, or this
    /// editor keeps no autosave.
    bool write_autosave();
    /// The autosave is this editor's: no other running one has it.
    bool keeps_autosave() const { return autosave_lock.is_held() || !autosave_shared; }
    /// The autosave's path, as the user finds it.
    godot::String autosave_shown_path() const;

    /// Writes the autosave on another thread, unless it is being written already. `finish_background_
    /// autosave` then tells, once, whether that has succeeded; a failure is reported when it follows one
    /// that did not fail.
    void start_background_autosave();
    bool background_autosave_running() const { return background_autosave.is_running(); }
    /// Waits for a write in the background, and drops what it gave.
    void stop_background_autosave() { background_autosave.wait(); }
    std::optional<bool> finish_background_autosave();

    /// Replaces the song by a Standard MIDI File's content. When it returns false, the song is as it was.
    bool import_midi(const godot::String& path);

    /// Writes the song to `path`, with ".mid" appended unless it ends in that or ".midi".
    bool export_midi(const godot::String& path);

    /// Reads the list of recent files from the user's folder.
    void load_editor_history();

    /// The paths of the songs that were opened, most recent first.
    godot::Array recent_files() const;

protected:
    static void _bind_methods();

private:
    void add_recent_file(const godot::String& path);
    bool set_autosave_aside();
    bool clear_refused_autosave();
    void take_autosave_lock();

    godot::String autosave_path = "user://autosave.wh";
    godot::Dictionary editor_history;
    bool autosave_refused_ = false; ///< The file at `autosave_path` did not load and must not be overwritten.
    /// Held for as long as this editor keeps the autosave.
    FileLock autosave_lock;
    /// Another editor holds the lock.
    bool autosave_shared = false;
    BackgroundAutosave background_autosave;
    bool background_autosave_failed = false;
};

/// The singleton; null before the extension is initialised and after it is terminated.
inline FileIO* file_io = nullptr;

} // namespace wh
