/*
 * Queues lines and shows them joined in one dialog, which is made on first need. `add` queues and
 * then tries to show; what may not be shown yet stays queued until the next `add` or
 * `show_waiting`. Nothing shows before `set_up` has run.
 */
#include "window/messages.hpp"

#include <godot_cpp/classes/accept_dialog.hpp>
#include <godot_cpp/classes/project_settings.hpp>

#include <utility>

using namespace godot;

namespace wh {

void Messages::set_up(Node& owner, std::function<bool()> may_show, const Callable& shown_or_hidden) {
    owner_ = &owner;
    may_show_ = std::move(may_show);
    shown_or_hidden_ = shown_or_hidden;
}

void Messages::add(const String& line) {
    waiting_.push_back(line);
    show_waiting();
}

bool Messages::is_on_show() const {
    return message_ && message_->is_visible();
}

void Messages::make_message() {
    const String application = ProjectSettings::get_singleton()->get_setting("application/config/name");
    message_ = memnew(AcceptDialog);
    message_->set_title(application);
    message_->connect("visibility_changed", shown_or_hidden_);
    owner_->add_child(message_);
}

void Messages::show_waiting() {
    // `owner_` is tested before `may_show_` is called, as calling an empty `std::function` throws.
    if (waiting_.empty() || !owner_ || !may_show_()) {
        return;
    }
    if (!message_) {
        make_message();
    }
    // A closed dialog starts again from empty text, so lines already dismissed don't return.
    String text = message_->is_visible() ? message_->get_text() : String();
    for (const String& line : std::exchange(waiting_, {})) {
        text += text.is_empty() ? line : "\n" + line;
    }
    message_->set_text(text);
    if (!message_->is_visible()) {
        message_->popup_centered();
    }
}

} // namespace wh
