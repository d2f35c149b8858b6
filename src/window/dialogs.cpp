// The question and the messages that show over the window, one at a time; and the commands that drop the
// song, New, Open, Open Recent and Import MIDI, which ask about unsaved changes first. Save keeps them in
// the song's file before the command goes on.
#include "common/engine_text.hpp"
#include "files/file_io.hpp"
#include "window/my_gui.hpp"

#include <godot_cpp/variant/callable_method_pointer.hpp>

using namespace godot;

namespace wh {

void MyGui::set_up_dialogs() {
    const Callable shown_or_hidden = callable_mp(this, &MyGui::show_waiting_dialogs);
    messages.set_up(
        *this, [this] { return window_pointer == this && !discard_question.is_on_show(); }, shown_or_hidden);
    discard_question.set_up(
        *this, [this] { return !messages.is_on_show(); }, callable_mp(this, &MyGui::on_question_answered),
        callable_mp(this, &MyGui::on_question_canceled), shown_or_hidden);
}

void MyGui::show_message(const String& line) {
    messages.add(line);
}

/// Only one dialog may show over the window: the other waits until it hides.
void MyGui::show_waiting_dialogs() {
    messages.show_waiting();
    discard_question.show_waiting();
    // They have the pointer now, and no release will come.
    gesture_interrupted |= messages.is_on_show() || discard_question.is_on_show();
}

void MyGui::replace_song(const SongReplacement& replacement) {
    if (has_unsaved_changes()) {
        discard_question.ask(replacement);
    } else {
        run_song_replacement(replacement);
    }
}

void MyGui::run_song_replacement(const SongReplacement& replacement) {
    using Kind = SongReplacement::Kind;
    switch (replacement.kind) {
    case Kind::New:
        return file_io->new_song();
    case Kind::Open:
        return open_file_dialog(FileDialog::OpenSong);
    case Kind::OpenRecent:
        file_io->load_song(replacement.path, false);
        return;
    case Kind::ImportMidi:
        return open_file_dialog(FileDialog::ImportMidi);
    case Kind::Quit:
        return quit();
    }
}

void MyGui::on_question_answered(int32_t answer) {
    end_interrupted_gesture();
    // Nothing when the question had already been answered.
    const std::optional<SongReplacement> replacement = discard_question.take_answered();
    if (!replacement) {
        return;
    }
    if (static_cast<DiscardQuestion::Answer>(answer) == DiscardQuestion::Answer::Discard) {
        run_song_replacement(*replacement);
    } else {
        save_before(*replacement);
    }
}

void MyGui::on_question_canceled() {
    end_interrupted_gesture();
    discard_question.take_answered();
}

/// A save that fails, or a Save As that is cancelled, drops nothing. The failure shows as any other.
void MyGui::save_before(const SongReplacement& replacement) {
    const String path = c_string_to_string(model_state().current_song_path);
    if (path.is_empty()) {
        replacement_after_save = replacement;
        open_file_dialog(FileDialog::SaveSong);
    } else if (file_io->save_song(path, false)) {
        run_song_replacement(replacement);
    }
}

} // namespace wh
