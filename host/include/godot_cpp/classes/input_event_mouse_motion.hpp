// A movement of the pointer.
#pragma once

#include <godot_cpp/classes/input_event_mouse.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

// Adds to the pointer's position how far it has moved since the previous motion, so a drag can sum
// the steps without remembering positions.
class InputEventMouseMotion : public InputEventMouse {
    ENGINE_CLASS(InputEventMouseMotion, InputEventMouse)

public:
    void set_relative(const Vector2& relative) { relative_ = relative; }
    Vector2 get_relative() const { return relative_; }

private:
    Vector2 relative_;
};

} // namespace godot
