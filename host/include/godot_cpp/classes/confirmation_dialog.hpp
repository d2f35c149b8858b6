// An `AcceptDialog` with a Cancel button beside OK.
#pragma once

#include <godot_cpp/classes/accept_dialog.hpp>

namespace godot {

class ConfirmationDialog : public AcceptDialog {
    ENGINE_CLASS(ConfirmationDialog, AcceptDialog)

public:
    ConfirmationDialog();

    void set_cancel_button_text(const String& text);
    String get_cancel_button_text() const { return cancel_button_text_; }

protected:
    static void _bind_methods();

private:
    String cancel_button_text_ = "Cancel";
};

} // namespace godot
