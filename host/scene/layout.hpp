// Turns the anchors and offsets of controls into rectangles.
#pragma once

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/window.hpp>

namespace host {

class Layout {
public:
    /// Places `control` and its descendants, and tells those whose size changed.
    static void update(godot::Control& control);
    /// Sets the offsets, or else the anchors, so that the control covers `rect`.
    static void fit(godot::Control& control, const godot::Rect2& rect, bool keep_offsets);
    /// Takes `size` as a fact, and places the controls in the window again.
    static void resize_window(godot::Window& window, godot::Vector2i size);

private:
    static godot::Rect2 anchored_rect(const godot::Control& control);
    static void update_descendants(godot::Node& node);
};

} // namespace host
