// What could not be done, shown in the window as well as logged: each line that the file service, the
// synthesizer or the render reports, in one message until the user closes it.
#include "window/my_gui.hpp"

#include <godot_cpp/classes/accept_dialog.hpp>
#include <godot_cpp/classes/confirmation_dialog.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

using namespace godot;

namespace wh {

void MyGui::show_failure(const String& line) {
    held_failures.push_back(line);
    show_held_failures();
}

void MyGui::make_failure_message() {
    const String application = ProjectSettings::get_singleton()->get_setting("application/config/name");
    failure_message = memnew(AcceptDialog);
    failure_message->set_title(application);
    failure_message->connect("confirmed", callable_mp(this, &MyGui::on_failure_message_closed));
    failure_message->connect("canceled", callable_mp(this, &MyGui::on_failure_message_closed));
    add_child(failure_message);
}

/// Waits while the discard question shows, as only one exclusive window may show over the editor.
void MyGui::show_held_failures() {
    if (held_failures.empty() || (discard_question && discard_question->is_visible())) {
        return;
    }
    if (!failure_message) {
        make_failure_message();
    }
    String text = failure_message->is_visible() ? failure_message->get_text() : String();
    for (const String& line : std::exchange(held_failures, {})) {
        text += text.is_empty() ? line : "\n" + line;
    }
    failure_message->set_text(text);
    if (!failure_message->is_visible()) {
        failure_message->popup_centered();
        gesture_interrupted = true;
    }
}

void MyGui::on_failure_message_closed() {
    end_interrupted_gesture();
}

} // namespace wh
