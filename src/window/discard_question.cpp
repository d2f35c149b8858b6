/*
 * Keeps at most one pending question, in asked_, from ask until take_answered hands it out and
 * clears it. waits_ marks one that has yet to appear: ask sets it, and show_waiting clears it once
 * may_show_ agrees. set_up must come before ask, since it creates the dialog and stores that
 * condition.
 */
#include "window/discard_question.hpp"

#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/confirmation_dialog.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include <utility>

using namespace godot;

namespace wh {
namespace {

constexpr const char* discard_action = "discard";

String question_text(const SongReplacement& replacement) {
    using Kind = SongReplacement::Kind;
    const String lead("The song has unsaved changes. Save them before you ");
    switch (replacement.kind) {
    case Kind::New:
        return lead + String("start a new song?");
    case Kind::Open:
        return lead + String("open another song?");
    case Kind::OpenRecent:
        return lead + String("open ") + replacement.path + String("?");
    case Kind::ImportMidi:
        return lead + String("import a MIDI file?");
    case Kind::Quit:
        return String(
            "The song has unsaved changes, which the autosave can't keep. Save them before you quit?");
    }
    return lead;
}

} // namespace

void DiscardQuestion::set_up(Node& owner, std::function<bool()> may_show, const Callable& answered,
                             const Callable& canceled, const Callable& shown_or_hidden) {
    may_show_ = std::move(may_show);
    question_ = memnew(ConfirmationDialog);
    question_->set_title("Unsaved Changes");
    // OK has the focus, so Enter keeps the changes.
    question_->set_ok_button_text("Save");
    discard_button_ = question_->add_button("Discard", false, discard_action);
    // A button of one's own leaves the dialog on show.
    question_->connect("custom_action",
                       callable_mp(static_cast<Window*>(question_), &Window::hide).unbind(1));
    // The outer unbind drops the action's name first, and bind then adds 1, the value of Discard.
    // The other way round, the answer would be dropped and the name passed on.
    question_->connect("custom_action", answered.bind(static_cast<int32_t>(Answer::Discard)).unbind(1));
    question_->connect("confirmed", answered.bind(static_cast<int32_t>(Answer::Save)));
    question_->connect("canceled", canceled);
    question_->connect("visibility_changed", shown_or_hidden);
    owner.add_child(question_);
}

void DiscardQuestion::ask(const SongReplacement& replacement) {
    using Kind = SongReplacement::Kind;
    // With Open pending, a New is ignored and a Quit takes over; with Quit pending, even another
    // Quit is ignored.
    if (asked_ && (asked_->kind == Kind::Quit || replacement.kind != Kind::Quit)) {
        return;
    }
    asked_ = replacement;
    question_->set_text(question_text(replacement));
    discard_button_->set_text(replacement.kind == Kind::Quit ? "Quit Without Keeping Them" : "Discard");
    waits_ = true;
    show_waiting();
}

void DiscardQuestion::show_waiting() {
    if (waits_ && may_show_()) {
        // Cleared before the popup, as showing emits visibility_changed, which can lead back into
        // this method.
        waits_ = false;
        // One on show already has the new text.
        if (!question_->is_visible()) {
            question_->popup_centered();
        }
    }
}

std::optional<SongReplacement> DiscardQuestion::take_answered() {
    waits_ = false;
    return std::exchange(asked_, std::nullopt);
}

bool DiscardQuestion::is_on_show() const {
    // The null check lets this be called before set_up.
    return question_ && question_->is_visible();
}

} // namespace wh
