// The base of the touchpad's gestures.
#pragma once

#include <godot_cpp/classes/input_event_with_modifiers.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

// Adds a pointer position to the modifier state, so that each kind of gesture has only its own
// amount to add; until set, the position is (0, 0).
class InputEventGesture : public InputEventWithModifiers {
    ENGINE_CLASS(InputEventGesture, InputEventWithModifiers)

public:
    void set_position(const Vector2& position) { position_ = position; }
    Vector2 get_position() const { return position_; }

private:
    Vector2 position_;
};

} // namespace godot
