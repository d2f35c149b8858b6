// A pinch. A factor above 1 magnifies.
#pragma once

#include <godot_cpp/classes/input_event_gesture.hpp>

namespace godot {

class InputEventMagnifyGesture : public InputEventGesture {
    GDCLASS(InputEventMagnifyGesture, InputEventGesture)

public:
    void set_factor(float factor) { factor_ = factor; }
    float get_factor() const { return factor_; }

protected:
    static void _bind_methods() {}

private:
    float factor_ = 1;
};

} // namespace godot
