// A mouse button going down or up. A notch of the wheel is a press and a release.
#pragma once

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/input_event_mouse.hpp>

namespace godot {

class InputEventMouseButton : public InputEventMouse {
    ENGINE_CLASS(InputEventMouseButton, InputEventMouse)

public:
    void set_pressed(bool pressed) { pressed_ = pressed; }
    void set_button_index(MouseButton button) { button_index_ = button; }
    MouseButton get_button_index() const { return button_index_; }
    void set_factor(float factor) { factor_ = factor; }
    float get_factor() const { return factor_; }
    void set_double_click(bool double_click) { double_click_ = double_click; }
    bool is_double_click() const { return double_click_; }

private:
    MouseButton button_index_ = MOUSE_BUTTON_NONE;
    float factor_ = 1;
    bool double_click_ = false;
};

} // namespace godot
