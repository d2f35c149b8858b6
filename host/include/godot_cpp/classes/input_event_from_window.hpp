// The base of the events that a window receives.
#pragma once

#include <godot_cpp/classes/input_event.hpp>

namespace godot {

class InputEventFromWindow : public InputEvent {
    ENGINE_CLASS(InputEventFromWindow, InputEvent)
};

} // namespace godot
