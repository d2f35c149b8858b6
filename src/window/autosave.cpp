// The autosave while the window is open, and when it closes. It is written soon after the song changes,
// in the background, so that a crash costs only the last few seconds of work; an idle window writes
// nothing. At close it is written once more, and where it can't keep unsaved changes the window stays open
// and asks, as before a command that would drop them.
#include "editing/editing.hpp"
#include "files/file_io.hpp"
#include "window/my_gui.hpp"

#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/time.hpp>

using namespace godot;

namespace wh {
namespace {

// In milliseconds.
/// The autosave waits for a pause in the work, so that a gesture is written as a whole...
constexpr uint64_t pause_before_autosave = 2000;
/// ...but no longer than this after the first change that it lacks, while the work goes on.
constexpr uint64_t longest_wait_for_autosave = 20000;
/// A write that failed is tried again after this, or at close.
constexpr uint64_t retry_after_failure = 20000;

uint64_t now_msec() {
    constexpr uint64_t usec_per_msec = 1000;
    return Time::get_singleton()->get_ticks_usec() / usec_per_msec;
}

} // namespace

void MyGui::note_song_change() {
    const uint64_t now = now_msec();
    if (song_changes == autosaved_changes) {
        first_change_not_autosaved_msec = now;
    }
    last_change_msec = now;
    ++song_changes;
}

void MyGui::keep_autosave_current() {
    const uint64_t now = now_msec();
    if (const std::optional<bool> written = file_io->finish_background_autosave()) {
        if (*written) {
            autosaved_changes = changes_in_writing;
        } else {
            next_autosave_try_msec = now + retry_after_failure;
        }
    }
    const bool due = now - last_change_msec >= pause_before_autosave ||
                     now - first_change_not_autosaved_msec >= longest_wait_for_autosave;
    if (song_changes == autosaved_changes || !due || now < next_autosave_try_msec ||
        file_io->background_autosave_running() || !file_io->keeps_autosave()) {
        return;
    }
    changes_in_writing = song_changes;
    file_io->start_background_autosave();
    if (!file_io->background_autosave_running()) {
        next_autosave_try_msec = now + retry_after_failure;
    }
}

void MyGui::close_window() {
    if (discard_question.is_asking(SongReplacement::Kind::Quit)) {
        return;
    }
    // The take that is still running belongs in the autosave too.
    commit_recording_notes();
    autosave_settled = file_io->write_autosave();
    if (autosave_settled || !has_unsaved_changes()) {
        return quit();
    }
    discard_question.ask({SongReplacement::Kind::Quit});
}

/// Unless the close has written it, the autosave is tried once more as the window is freed.
void MyGui::quit() {
    get_tree()->quit();
}

} // namespace wh
