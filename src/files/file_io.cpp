/*
 * Replaces the open song from a song file, a MIDI file or a fresh start, and writes it back out.
 * Input is read and checked into a local object first; only then does replace_song reset and fill
 * the model under the write lock, after which a soundfont is loaded and finish_song_load ends the
 * load. The autosave takes the same load and save paths with is_auto set. A lock file decides
 * which editor keeps it, and autosave_refused_ guards a copy that would not load until it is
 * renamed. Failures go through report, whose true result tells the caller to stop.
 */
#include "files/file_io.hpp"

#include "common/class_reference.hpp"
#include "common/engine_text.hpp"
#include "common/file_replacement.hpp"
#include "common/report.hpp"
#include "editing/editing.hpp"
#include "files/disk.hpp"
#include "files/midi_export.hpp"
#include "files/midi_import.hpp"
#include "files/midi_reader.hpp"
#include "files/song_dictionary.hpp"
#include "files/song_file.hpp"
#include "files/song_keys.hpp"
#include "model/model.hpp"
#include "playback/midi_out_player.hpp"
#include "playback/synth.hpp"

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/time.hpp>
#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/utility_functions.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <utility>

using namespace godot;

namespace wh {
namespace {

constexpr const char* default_soundfont_path = "./Soundfonts/MS Basic.sf3";

/// Users' folders already hold the file under this spelling.
constexpr const char* history_path = "user://editor_histroy";
constexpr const char* recent_key = "recent";

constexpr uint64_t usec_per_msec = 1000;

/// Beside the autosave; its lock says which running editor keeps that.
constexpr const char* autosave_lock_suffix = ".lock";

void call_hook(void (*hook)()) {
    if (hook != nullptr) {
        hook();
    }
}

// The path goes into the song only once the synth has taken the file. When a song's own soundfont
// and then this one both fail, the song still names its own.
void load_default_soundfont() {
    if (synth->load_soundfont(default_soundfont_path)) {
        soundfont_path_set(default_soundfont_path);
    }
}

void load_song_soundfont(bool is_legacy) {
    // Taken from the model, so the song must have been filled in before this runs.
    const String path = c_string_to_string(model_state().soundfont_path);
    if (is_legacy && path.is_empty()) {
        return;
    }
    // An empty path would count as loaded while no soundfont is, and leave the song silent. The default
    // is not tried twice, which would say twice why it failed.
    if (path.is_empty() || (!synth->load_soundfont(path) && path != String(default_soundfont_path))) {
        load_default_soundfont();
    }
}

/// Drops the song and lets `fill` build the next, which other threads never see half done. The caller loads
/// the soundfont, which takes too long to keep them waiting for, and then finishes the load.
void replace_song(auto fill) {
    const WriteLock lock;
    // A fill starts from the defaults, so a reader can leave out whatever its file does not have.
    reset_song_to_defaults();
    fill();
}

/// How a song without a file begins: one page, on view.
EntityId add_first_page() {
    // save_song_current_path takes an empty path to mean that the song has no file, and writes
    // nothing.
    current_song_path_set("");
    const EntityId page = add_page();
    viewing_page_entry_set_unwrapped(page_arrangement_create(page));
    return page;
}

// An empty Failure means success, so the check runs only on a dictionary that was read. After a
// failure `song` may be partly filled, and the caller drops it.
Failure read_checked_song(const String& path, StoredSong& song) {
    const Failure failure = read_song_file(path, song);
    return failure ? failure : check_song_dictionary(song.dictionary);
}

/// A song that would not load again must not take the place of one that does.
Failure write_checked_song(const String& path, const SongFileNotes& notes) {
    // This looks at the song in the model and comes before the write, so a song that fails it
    // leaves the file at `path` untouched.
    const Failure failure = check_open_song();
    return failure ? failure : write_song_file(path, notes);
}

Failure read_midi_file(const String& path, MIDIFileContent& content) {
    PackedByteArray bytes;
    const Failure failure = read_file(path, bytes);
    return failure ? failure : midi_file_read({bytes.ptr(), static_cast<size_t>(bytes.size())}, content);
}

/// "autosave.refused-1.wh", or the first after it that is free.
String unused_path_beside(const String& path) {
    for (int64_t number = 1;; ++number) {
        const String candidate = path.get_basename() + ".refused-" + String::num_int64(number) + ".wh";
        if (!FileAccess::file_exists(candidate)) {
            return candidate;
        }
    }
}

} // namespace

void FileIO::_bind_methods() {
    describe_class(
        get_class_static(), "Opens and saves songs, and imports and exports MIDI files.",
        "The singleton [code]FileIO[/code] writes the song to its file and reads it back. Each failure "
        "prints one error line that names the file, and the main window shows it as well.");
    bind_described<FileIO>(D_METHOD("init"), &FileIO::init,
                           "Opens the autosaved song of the last session, or else starts a new song.");
    bind_described<FileIO>(
        D_METHOD("auto_save"), &FileIO::auto_save,
        "Saves the song where [method init] finds it again, whether or not it has a file.");
    bind_described<FileIO>(
        D_METHOD("save_song_current_path"), &FileIO::save_song_current_path,
        "Saves the song to its file; a song without one, which [member GData.current_song_path_get] "
        "gives as an empty text, is not saved.");
    bind_described<FileIO>(
        D_METHOD("new_song"), &FileIO::new_song,
        "Replaces the song with the one the editor starts with: one page of sixteen beats, "
        "one instrument in one stage group, 192 ticks per beat, the default soundfont.");
}

void FileIO::take_autosave_lock() {
    // A repeated call keeps the lock that is already held.
    if (autosave_lock.is_held()) {
        return;
    }
    const FileLock::Outcome outcome = autosave_lock.take(system_path(autosave_path + autosave_lock_suffix));
    // Only a lock held by another editor counts as shared. If the lock can't be taken for some
    // other reason, this stays false and keeps_autosave still answers true.
    autosave_shared = outcome == FileLock::Outcome::HeldByAnother;
}

void FileIO::init() {
    // This comes before the autosave is looked at, so that an editor that does not keep it neither
    // loads nor renames another's copy.
    take_autosave_lock();
    if (autosave_shared) {
        tell_user("Another window keeps the autosave " + autosave_shown_path() +
                  ", so this one asks before it closes with unsaved changes");
        new_song();
        return;
    }
    const bool has_autosave = FileAccess::file_exists(autosave_path);
    if (has_autosave && load_song(autosave_path, true)) {
        autosave_refused_ = false;
        return;
    }
    // An autosave that exists at this point has failed to load. The flag is set only if renaming
    // it failed too, and clear_refused_autosave then tries again before the next write; with no
    // autosave, or one that was renamed, it is false.
    autosave_refused_ = has_autosave && !set_autosave_aside();
    new_song();
}

void FileIO::new_song() {
    midi_out_player->stop();
    replace_song([] {
        const EntityId page = add_first_page();
        add_instrument(true);
        // Last, as the window then fits its view to the song.
        editing_page_set_unwrapped(page);
    });
    load_default_soundfont();
    finish_song_load();
}

bool FileIO::load_song(const String& path, bool is_auto) {
    // Playback ends before the file is read, so it has stopped even when the load then fails;
    // import_midi stops it only after a successful read.
    midi_out_player->stop();
    const uint64_t start = Time::get_singleton()->get_ticks_usec();
    StoredSong song;
    // Everything that can refuse the file happens here, while the open song is still whole.
    if (report(read_checked_song(path, song), "load", path)) {
        return false;
    }

    const bool is_legacy = is_legacy_song_dictionary(song.dictionary);
    replace_song(
        [&] { is_legacy ? read_song_dictionary_legacy(song.dictionary) : read_song_dictionary(song); });
    load_song_soundfont(is_legacy);
    // An autosave must not become the song's own file, or the next plain save would go to the
    // autosave instead of the path stored in it.
    if (!is_auto) {
        current_song_path_set(string_to_c_string(path));
    }
    // What the autosave can't tell counts as unsaved, so that nothing is dropped without a question.
    finish_song_load(is_auto && song.dictionary.get(unsaved_changes_key, true).booleanize());
    if (!is_auto) {
        add_recent_file(path);
    }

    const uint64_t msec = (Time::get_singleton()->get_ticks_usec() - start) / usec_per_msec;
    UtilityFunctions::print("loaded ", shown_path(path), ", load time:", msec, "ms");
    return true;
}

bool FileIO::save_song(const String& path, bool is_auto) {
    // Only the last extension counts: "a.wh" stays as it is, "a" becomes "a.wh" and "a.v2" becomes
    // "a.v2.wh".
    const String target = path.get_extension() == "wh" ? path : path + String(".wh");
    // The notes of a named save hold the address of `target`, which therefore has to outlive the
    // write.
    const SongFileNotes notes = is_auto ? SongFileNotes{.unsaved_changes = has_unsaved_changes()}
                                        : SongFileNotes{.song_path = &target};
    if (report(write_checked_song(target, notes), "save", target)) {
        return false;
    }

    UtilityFunctions::print("saved ", shown_path(target));
    // The autosave is a copy for safety: the song differs from its own file as much as before.
    if (!is_auto) {
        current_song_path_set(string_to_c_string(target));
        mark_saved();
    }
    return true;
}

void FileIO::save_song_current_path() {
    const String path = c_string_to_string(model_state().current_song_path);
    if (!path.is_empty()) {
        save_song(path, false);
    }
}

void FileIO::auto_save() {
    write_autosave();
}

bool FileIO::write_autosave() {
    // Two writes of the same file must not overlap. The steps after this run only while each one
    // before gave true, so an editor that keeps no autosave neither renames nor writes anything.
    background_autosave.wait();
    return keeps_autosave() && clear_refused_autosave() && save_song(autosave_path, true);
}

String FileIO::autosave_shown_path() const {
    return shown_path(autosave_path);
}

void FileIO::start_background_autosave() {
    // The running write is tested before the refused file is dealt with, so the autosave is not
    // renamed while the other thread writes it.
    if (keeps_autosave() && !background_autosave.is_running() && clear_refused_autosave()) {
        background_autosave.start(autosave_path);
    }
}

std::optional<bool> FileIO::finish_background_autosave() {
    const std::optional<Failure> result = background_autosave.take_result();
    if (!result) {
        return std::nullopt;
    }
    // exchange stores this outcome and gives the one before, so a run of failures is reported
    // once. For failure, failure, success, failure, the first and the last are reported. After a
    // success, report may also get an empty result, which it takes as no failure.
    if (!std::exchange(background_autosave_failed, result->has_value())) {
        report(*result, "save", autosave_path);
    }
    return !result->has_value();
}

/// A refused autosave is set aside before anything takes its place.
bool FileIO::clear_refused_autosave() {
    // A refused file that has since gone needs no renaming. If the renaming fails, the flag stays
    // set and the next write tries again.
    if (autosave_refused_ && FileAccess::file_exists(autosave_path) && !set_autosave_aside()) {
        return false;
    }
    autosave_refused_ = false;
    return true;
}

bool FileIO::import_midi(const String& path) {
    MIDIFileContent content;
    if (report(read_midi_file(path, content), "import", path)) {
        return false;
    }
    midi_out_player->stop();
    replace_song([&] {
        editing_page_set_wrapped(add_first_page());
        midi_file_import(content);
    });
    load_default_soundfont();
    call_hook(file_hooks.set_camera_to_ideal_state);
    finish_song_load();
    // Damage is not a failure: what could be read has already replaced the song, so the user is
    // told and the result is still true.
    if (!content.damage.empty()) {
        tell_user("Imported what could be read of " + path + ": " + String::utf8(content.damage.c_str()));
    }
    return true;
}

bool FileIO::export_midi(const String& path) {
    const String extension = path.get_extension();
    // "a.mid" and "a.midi" stay as they are, while "a" becomes "a.mid".
    const String target = extension == "mid" || extension == "midi" ? path : path + String(".mid");
    if (report(write_file(target, midi_file_write()), "export", target)) {
        return false;
    }
    tell_user("Exported the song to " + target);
    return true;
}

void FileIO::load_editor_history() {
    if (FileAccess::file_exists(history_path)) {
        report(read_dictionary_file(history_path, editor_history), "load", history_path);
    }
    // Puts the filtered list back, so that the key holds an array of texts even when the file was
    // absent or could not be read.
    editor_history[recent_key] = recent_files();
}

// Drops entries that are not texts, as the file may hold anything, and builds a new array, so that
// a caller who changes it leaves the history alone.
Array FileIO::recent_files() const {
    const Array stored = editor_history.get(recent_key, Array());
    Array paths;
    for (int64_t i = 0; i < stored.size(); ++i) {
        if (stored[i].get_type() == Variant::STRING) {
            paths.push_back(stored[i]);
        }
    }
    return paths;
}

// Moves the path to the front without repeating it: opening b with the list a, b, c gives b, a, c.
// The menu is refreshed even if the write fails, since the list in memory has changed.
void FileIO::add_recent_file(const String& path) {
    const Array earlier = recent_files();
    Array paths;
    paths.push_back(path);
    for (int64_t i = 0; i < earlier.size(); ++i) {
        if (earlier[i] != Variant(path)) {
            paths.push_back(earlier[i]);
        }
    }
    editor_history[recent_key] = paths;
    report(write_dictionary_file(history_path, editor_history), "save", history_path);
    call_hook(file_hooks.refresh_recent_menu);
}

// When this returns false the file is still at autosave_path, and the caller must not write there.
bool FileIO::set_autosave_aside() {
    const String aside = unused_path_beside(autosave_path);
    if (report(rename_file(autosave_path, aside), "rename", autosave_path)) {
        return false;
    }
    tell_user("Kept " + shown_path(autosave_path) + " as " + shown_path(aside));
    return true;
}

} // namespace wh
