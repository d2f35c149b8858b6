// The base of the events that a window receives.
#pragma once

#include <godot_cpp/classes/input_event.hpp>

namespace godot {

class InputEventFromWindow : public InputEvent {
    GDCLASS(InputEventFromWindow, InputEvent)

protected:
    static void _bind_methods() {}
};

} // namespace godot
