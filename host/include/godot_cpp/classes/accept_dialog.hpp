// A window with a text and an OK button. It starts hidden, and is exclusive: while it shows, the window it
// lies over takes no input. OK hides it and then emits `confirmed`; closing it in any other way emits
// `canceled` and hides it at the end of the frame.
#pragma once

#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class AcceptDialog : public Window {
    ENGINE_CLASS(AcceptDialog, Window)

public:
    AcceptDialog();

    void set_text(const String& text);
    String get_text() const { return text_; }
    void set_ok_button_text(const String& text);
    String get_ok_button_text() const { return ok_button_text_; }
    void set_hide_on_ok(bool enabled) { hide_on_ok_ = enabled; }
    bool get_hide_on_ok() const { return hide_on_ok_; }

    Vector2 _get_contents_minimum_size() const override;

protected:
    static void _bind_methods();

private:
    String text_;
    String ok_button_text_ = "OK";
    bool hide_on_ok_ = true;
};

} // namespace godot
