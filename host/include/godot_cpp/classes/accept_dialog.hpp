// A window with a text and an OK button. It starts hidden, and is exclusive: while it shows, the window it
// lies over takes no input. OK hides it and then emits `confirmed`; closing it in any other way emits
// `canceled` and hides it at the end of the frame. A button of one's own emits `custom_action` with its
// action, and leaves the dialog on show.
#pragma once

#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/variant/string.hpp>

#include <vector>

namespace godot {
class AcceptDialog;
} // namespace godot

namespace host {
struct DialogButton;
std::vector<DialogButton> custom_buttons(const godot::AcceptDialog& dialog);
} // namespace host

namespace godot {

class Button;

class AcceptDialog : public Window {
    ENGINE_CLASS(AcceptDialog, Window)

public:
    AcceptDialog();
    ~AcceptDialog() override;

    void set_text(const String& text);
    String get_text() const { return text_; }
    void set_ok_button_text(const String& text);
    String get_ok_button_text() const { return ok_button_text_; }
    void set_hide_on_ok(bool enabled) { hide_on_ok_ = enabled; }
    bool get_hide_on_ok() const { return hide_on_ok_; }
    /// Beside OK, or else on the right. The dialog owns it.
    Button* add_button(const String& text, bool right = false, const String& action = "");

    Vector2 _get_contents_minimum_size() const override;

protected:
    static void _bind_methods();

private:
    friend std::vector<host::DialogButton> host::custom_buttons(const AcceptDialog& dialog);
    struct CustomButton {
        Button* button;
        String action;
        bool right;
    };

    String text_;
    std::vector<CustomButton> custom_buttons_;
    String ok_button_text_ = "OK";
    bool hide_on_ok_ = true;
};

} // namespace godot
