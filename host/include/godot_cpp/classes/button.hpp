// A push button with a text. The stand-in has it only as the engine's dialogs hand it out, in
// `AcceptDialog::add_button`.
#pragma once

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class Button : public Control {
    ENGINE_CLASS(Button, Control)

public:
    void set_text(const String& text) { text_ = text; }
    String get_text() const { return text_; }

protected:
    static void _bind_methods() {}

private:
    String text_;
};

} // namespace godot
