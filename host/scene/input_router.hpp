// Delivers input events, and keeps track of the pointer and of the keyboard focus.
//
// An event goes to an open pop-up menu, or else to the dialog that shows over the window, or else to
// `_input`, to a control's `_gui_input`, to the shortcuts and to `_unhandled_input`. It stops where it is
// handled.
#pragma once

#include "scene/handle.hpp"

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/input_event.hpp>
#include <godot_cpp/classes/viewport.hpp>

namespace godot {
class InputEventMouseButton;
}

namespace host {

class InputRouter {
public:
    void deliver(godot::Viewport& root, const godot::Ref<godot::InputEvent>& event);
    void set_handled() { handled_ = true; }

    /// Where the event that is being delivered, or the last one, happened.
    godot::Vector2 pointer() const { return pointer_; }
    /// Where the pointer is now, which may be ahead of the events that wait for the frame.
    godot::Vector2 device_pointer() const { return device_pointer_; }
    void pointer_moved(godot::Vector2 position) { device_pointer_ = position; }
    godot::Control* hovered() const { return hovered_.get(); }
    godot::Control* focused() const { return focused_.get(); }
    void set_hovered(godot::Control* control);
    void set_focus(godot::Control* control);
    /// The control has left the tree or been hidden.
    void forget(godot::Control& control);
    /// Sends the control that holds the pointer a release for each button, as the real ones will never
    /// arrive.
    void release_buttons();
    /// Hands the platform the cursor shape and the tooltip for where the pointer is, if they have changed.
    void update_cursor_and_tooltip();

private:
    using Event = godot::Ref<godot::InputEvent>;

    void offer_to_nodes(godot::Node& root, const Event& event, bool godot::Node::*enabled,
                        void (godot::Node::*callback)(const Event&));
    void offer_to_controls(godot::Viewport& root, const Event& event);
    godot::Control* track_button(const godot::InputEventMouseButton& event);
    void focus_clicked(godot::Control* control);
    void bubble(godot::Control* control, const Event& event);
    void send(godot::Control& control, const Event& event);

    godot::Vector2 pointer_;
    godot::Vector2 device_pointer_;
    Handle<godot::Control> hovered_;
    Handle<godot::Control> focused_;
    /// The control that got a press has all pointer events until each button in `held_buttons_` is up.
    Handle<godot::Control> holder_;
    int64_t held_buttons_ = 0;
    bool handled_ = false;
    godot::Control::CursorShape shown_cursor_ = godot::Control::CURSOR_ARROW;
    godot::String shown_tooltip_;
};

/// The bit that stands for `button` in a `MouseButtonMask`.
inline int64_t button_bit(godot::MouseButton button) {
    return button == godot::MOUSE_BUTTON_NONE ? 0 : int64_t{1} << (button - 1);
}

} // namespace host
