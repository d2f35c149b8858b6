// A two-finger scroll.
#pragma once

#include <godot_cpp/classes/input_event_gesture.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

// Adds the scroll's distance on both axes to the gesture's position, which tells where the pointer
// was, not how far it scrolled.
class InputEventPanGesture : public InputEventGesture {
    ENGINE_CLASS(InputEventPanGesture, InputEventGesture)

public:
    void set_delta(const Vector2& delta) { delta_ = delta; }
    Vector2 get_delta() const { return delta_; }

private:
    Vector2 delta_;
};

} // namespace godot
