// A key going down, repeating or coming up.
#pragma once

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/input_event_with_modifiers.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

// Describes one key event by several views of the same key, filled in one by one through setters
// that don't derive one from another.
class InputEventKey : public InputEventWithModifiers {
    ENGINE_CLASS(InputEventKey, InputEventWithModifiers)

public:
    // The flag lives in InputEvent, which befriends this class, so `is_pressed` and `is_released`
    // there see the change.
    void set_pressed(bool pressed) { pressed_ = pressed; }
    void set_echo(bool echo) { echo_ = echo; }
    void set_keycode(Key keycode) { keycode_ = keycode; }
    Key get_keycode() const { return keycode_; }
    // Names the key by its place on a US keyboard: on a French layout the key at Q has the keycode
    // A.
    void set_physical_keycode(Key keycode) { physical_keycode_ = keycode; }
    Key get_physical_keycode() const { return physical_keycode_; }
    void set_key_label(Key label) { key_label_ = label; }
    Key get_key_label() const { return key_label_; }
    /// The character that the key types, or 0.
    void set_unicode(char32_t unicode) { unicode_ = unicode; }
    char32_t get_unicode() const { return unicode_; }
    Key get_keycode_with_modifiers() const;
    /// For example "Ctrl+Shift+Z".
    String as_text_keycode() const;

protected:
    static void _bind_methods();

private:
    Key keycode_ = KEY_NONE;
    Key physical_keycode_ = KEY_NONE;
    Key key_label_ = KEY_NONE;
    char32_t unicode_ = 0;
};

} // namespace godot
