// The question before a command of the window drops unsaved changes. New, Open, Open Recent and Import MIDI
// ask it, and go on only when the answer is yes; a script that calls the file service is never asked.
#include "files/file_io.hpp"
#include "window/my_gui.hpp"

#include <godot_cpp/classes/confirmation_dialog.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

using namespace godot;

namespace wh {

String MyGui::SongReplacement::question() const {
    const String lead("The song has unsaved changes. Discard them and ");
    switch (kind) {
    case Kind::New:
        return lead + String("start a new song?");
    case Kind::Open:
        return lead + String("open another song?");
    case Kind::OpenRecent:
        return lead + String("open ") + path + String("?");
    case Kind::ImportMidi:
        return lead + String("import a MIDI file?");
    }
    return lead;
}

void MyGui::replace_song(const SongReplacement& replacement) {
    if (has_unsaved_changes()) {
        ask_before_discarding(replacement);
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
    }
}

void MyGui::ask_before_discarding(const SongReplacement& replacement) {
    // The question on show must go on meaning what it says, as the user's answer may be on its way. Once
    // answered, it shows until the end of the frame.
    if (discard_question && discard_question->is_visible()) {
        return;
    }
    if (!discard_question) {
        discard_question = memnew(ConfirmationDialog);
        discard_question->set_title("Unsaved Changes");
        discard_question->set_ok_button_text("Discard");
        discard_question->connect("confirmed", callable_mp(this, &MyGui::on_discard_confirmed));
        discard_question->connect("canceled", callable_mp(this, &MyGui::on_discard_canceled));
        discard_question->connect("visibility_changed", callable_mp(this, &MyGui::show_held_failures));
        add_child(discard_question);
    }
    // Only one exclusive window may show over the editor. The message has been logged too.
    if (failure_message) {
        failure_message->hide();
    }
    discarding_for = replacement;
    discard_question->set_text(replacement.question());
    discard_question->popup_centered();
    gesture_interrupted = true;
}

void MyGui::on_discard_confirmed() {
    end_interrupted_gesture();
    // Empty when the question had already been answered.
    if (const std::optional<SongReplacement> replacement = std::exchange(discarding_for, std::nullopt)) {
        run_song_replacement(*replacement);
    }
}

void MyGui::on_discard_canceled() {
    end_interrupted_gesture();
    discarding_for.reset();
}

} // namespace wh
