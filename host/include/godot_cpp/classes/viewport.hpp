// The surface that input is delivered through; it knows the pointer and the focused control.
#pragma once

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

class Control;

class Viewport : public Node {
    ENGINE_CLASS(Viewport, Node)

public:
    Rect2 get_visible_rect() const;
    Vector2 get_mouse_position() const;
    void push_input(const Ref<InputEvent>& event, bool in_local_coords = false);
    /// Stops the event that is being delivered from going any further.
    void set_input_as_handled();
    Control* gui_get_focus_owner() const;

protected:
    static void _bind_methods();
};

} // namespace godot
