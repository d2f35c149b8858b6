// A pinch. A factor above 1 magnifies.
#pragma once

#include <godot_cpp/classes/input_event_gesture.hpp>

namespace godot {

class InputEventMagnifyGesture : public InputEventGesture {
    ENGINE_CLASS(InputEventMagnifyGesture, InputEventGesture)

public:
    void set_factor(float factor) { factor_ = factor; }
    float get_factor() const { return factor_; }

private:
    float factor_ = 1;
};

} // namespace godot
