// The base of the events that carry the state of the modifier keys.
#pragma once

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/input_event_from_window.hpp>

namespace godot {

// Keeps one flag for each modifier key, written separately by whoever builds the event and read
// singly or together as a mask. Key, mouse and gesture events all inherit them.
class InputEventWithModifiers : public InputEventFromWindow {
    ENGINE_CLASS(InputEventWithModifiers, InputEventFromWindow)

public:
    void set_alt_pressed(bool pressed) { alt_ = pressed; }
    bool is_alt_pressed() const { return alt_; }
    void set_shift_pressed(bool pressed) { shift_ = pressed; }
    bool is_shift_pressed() const { return shift_; }
    void set_ctrl_pressed(bool pressed) { ctrl_ = pressed; }
    bool is_ctrl_pressed() const { return ctrl_; }
    // Meta has no getter of its own here, so the combined mask is the way to read it.
    void set_meta_pressed(bool pressed) { meta_ = pressed; }
    BitField<KeyModifierMask> get_modifiers_mask() const;

protected:
    static void _bind_methods();

private:
    bool alt_ = false;
    bool shift_ = false;
    bool ctrl_ = false;
    bool meta_ = false;
};

} // namespace godot
