// The base of the mouse's events.
#pragma once

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/input_event_with_modifiers.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

// Adds the pointer's position and the buttons held to the modifier state, for button and motion
// events alike.
class InputEventMouse : public InputEventWithModifiers {
    ENGINE_CLASS(InputEventMouse, InputEventWithModifiers)

public:
    void set_button_mask(BitField<MouseButtonMask> mask) { button_mask_ = mask; }
    BitField<MouseButtonMask> get_button_mask() const { return button_mask_; }
    void set_position(const Vector2& position) { position_ = position; }
    Vector2 get_position() const { return position_; }

private:
    // One bit for each button held: left is 1 and right is 2, so both together give 3.
    int64_t button_mask_ = 0;
    Vector2 position_;
};

} // namespace godot
