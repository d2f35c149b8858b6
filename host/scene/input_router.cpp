/*
 * Decides which node or control gets an input event, and keeps the hovered, focused and
 * pointer-holding controls from one event to the next. `deliver` clears `handled_`, handlers may
 * set it through `set_handled`, and the later stages stop once it is set. Mouse and gesture events
 * start at the control found by `control_at`, or at the one that holds a pressed button, and climb
 * through `bubble`; other events go to the focused control alone. Handlers can free controls, so
 * those needed after a callback are kept in handles and checked again.
 */
#include "scene/input_router.hpp"

#include "core/text.hpp"
#include "scene/services.hpp"
#include "scene/tree.hpp"

#include <godot_cpp/classes/accept_dialog.hpp>
#include <godot_cpp/classes/input_event_gesture.hpp>
#include <godot_cpp/classes/input_event_key.hpp>
#include <godot_cpp/classes/input_event_mouse_button.hpp>
#include <godot_cpp/classes/input_event_pan_gesture.hpp>
#include <godot_cpp/classes/window.hpp>

#include <algorithm>
#include <utility>

using namespace godot;

namespace host {
namespace {

// Searches depth first, so a child wins over its parent, even where it sticks out of a parent that
// doesn't clip. Null when nothing at the point takes the mouse.
Control* control_at(Node& node, Vector2 point) {
    Control* control = Object::cast_to<Control>(&node);
    const bool inside = control && control->get_global_rect().has_point(point);
    // A hidden control, or a clipping one that the point misses, rules out its whole subtree.
    if (control && (!control->is_visible() || (control->is_clipping_contents() && !inside))) {
        return nullptr;
    }
    const auto& children = Tree::children(node);
    // Later children are drawn over earlier ones, so they are asked first.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        if (Control* found = Object::cast_to<Viewport>(*child) ? nullptr : control_at(**child, point)) {
            return found;
        }
    }
    // The filter is checked after the loop because a control that ignores the mouse may have
    // children that take it.
    return inside && control->get_mouse_filter() != Control::MOUSE_FILTER_IGNORE ? control : nullptr;
}

Control* parent_control(const Control& control) {
    return Object::cast_to<Control>(control.get_parent());
}

// Events without a position, such as keys, are left as they are.
void shift_position(InputEvent& event, Vector2 offset) {
    if (auto* mouse = Object::cast_to<InputEventMouse>(&event)) {
        mouse->set_position(mouse->get_position() + offset);
    } else if (auto* gesture = Object::cast_to<InputEventGesture>(&event)) {
        gesture->set_position(gesture->get_position() + offset);
    }
}

/// Scrolling passes even a control that stops the mouse.
bool is_scroll(InputEvent& event) {
    const auto* button = Object::cast_to<InputEventMouseButton>(&event);
    if (!button) {
        return Object::cast_to<InputEventPanGesture>(&event) != nullptr;
    }
    return button->get_button_index() >= MOUSE_BUTTON_WHEEL_UP &&
           button->get_button_index() <= MOUSE_BUTTON_WHEEL_RIGHT;
}

/// Enter presses OK, which has the focus, and Escape closes the dialog.
void answer_by_key(AcceptDialog& dialog, const InputEvent& event) {
    const auto* key = Object::cast_to<InputEventKey>(&event);
    if (!key || !key->is_pressed() || key->is_echo()) {
        return;
    }
    if (key->get_keycode() == KEY_ENTER || key->get_keycode() == KEY_KP_ENTER) {
        answer_dialog(dialog, true);
    } else if (key->get_keycode() == KEY_ESCAPE) {
        answer_dialog(dialog, false);
    }
}

} // namespace

void InputRouter::deliver(Viewport& root, const Event& event) {
    handled_ = false;
    const auto* mouse = Object::cast_to<InputEventMouse>(event.ptr());
    if (mouse) {
        pointer_ = mouse->get_position();
    }
    // While a control holds the pointer, mouse events skip the menus, so that an open menu can't
    // take the release that the control is waiting for.
    const bool finishes_gesture = mouse && holder_.get();
    if (!finishes_gesture && services().menus.take(*event.ptr())) {
        handled_ = true;
        return;
    }
    // A dialog swallows whatever gets this far, the mouse included, so nothing behind it reacts.
    if (AcceptDialog* dialog = shown_dialog(*root.get_window())) {
        answer_by_key(*dialog, *event.ptr());
        handled_ = true;
        return;
    }
    // The hover must be up to date before the controls get the event, since `track_button` makes
    // the hovered control the target of a press.
    if (mouse) {
        set_hovered(control_at(root, pointer_));
    }
    offer_to_nodes(root, event, &Node::processing_input_, &Node::_input);
    if (!handled_) {
        offer_to_controls(root, event);
    }
    // `handled_` needs no test here, as `offer_to_nodes` looks at it before each call.
    if (Object::cast_to<InputEventKey>(event.ptr())) {
        offer_to_nodes(root, event, &Node::processing_shortcut_input_, &Node::_shortcut_input);
    }
    offer_to_nodes(root, event, &Node::processing_unhandled_input_, &Node::_unhandled_input);
}

void InputRouter::offer_to_nodes(Node& root, const Event& event, bool Node::*enabled,
                                 void (Node::*callback)(const Event&)) {
    // The list is made before the first callback, as callbacks may change the tree; a node that
    // has gone gives null. Walking it backwards asks later nodes before earlier ones.
    const std::vector<Handle<Node>> nodes = Tree::in_order(root);
    for (auto handle = nodes.rbegin(); handle != nodes.rend(); ++handle) {
        Node* node = handle->get();
        // A pop-up is a viewport of its own, and sees nothing of its parent's input.
        if (!handled_ && node && node->*enabled && node->get_viewport() == &root) {
            (node->*callback)(event);
        }
    }
}

void InputRouter::offer_to_controls(Viewport& root, const Event& event) {
    if (const auto* button = Object::cast_to<InputEventMouseButton>(event.ptr())) {
        bubble(track_button(*button), event);
    } else if (Object::cast_to<InputEventMouse>(event.ptr())) {
        // Movement during a drag goes to the holder even after the pointer has left it.
        bubble(holder_.get() ? holder_.get() : hovered(), event);
    } else if (const auto* gesture = Object::cast_to<InputEventGesture>(event.ptr())) {
        bubble(control_at(root, gesture->get_position()), event);
    } else if (Control* control = focused()) {
        send(*control, event);
    }
}

/// Returns the control that the event is for.
Control* InputRouter::track_button(const InputEventMouseButton& event) {
    // With left and right pressed in turn, the bits 1 and 2 make 3. Releasing left leaves 2 and
    // keeps the holder; releasing right leaves 0 and lets it go.
    const int64_t bit = button_bit(event.get_button_index());
    if (event.is_released()) {
        held_buttons_ &= ~bit;
        // The last release empties `holder_` but still returns the old holder, so that it gets
        // this release too.
        return held_buttons_ ? holder_.get() : std::exchange(holder_, {}).get();
    }
    // A second press of a held button means that its release was lost.
    if (!holder_.get() || (held_buttons_ & bit)) {
        holder_ = hovered_;
        held_buttons_ = 0;
    }
    held_buttons_ |= bit;
    if (event.get_button_index() == MOUSE_BUTTON_LEFT) {
        focus_clicked(holder_.get());
    }
    return holder_.get();
}

// Focuses the nearest control, from the clicked one upwards, that accepts focus. One that stops
// the mouse ends the search, and the focus then stays where it was.
void InputRouter::focus_clicked(Control* control) {
    for (; control; control = parent_control(*control)) {
        if (control->get_focus_mode() != Control::FOCUS_NONE) {
            set_focus(control);
            return;
        }
        if (control->get_mouse_filter() == Control::MOUSE_FILTER_STOP) {
            return;
        }
    }
}

void InputRouter::bubble(Control* control, const Event& event) {
    while (control && !handled_) {
        // The parent and the filter are read before sending, because the handler may free the
        // control or take it out of the tree.
        const Handle<Control> parent = parent_control(*control);
        const Control::MouseFilter filter = control->get_mouse_filter();
        if (filter != Control::MOUSE_FILTER_IGNORE) {
            send(*control, event);
        }
        // A control that stops the mouse uses up the event even if its handler did nothing with
        // it.
        handled_ |= filter == Control::MOUSE_FILTER_STOP && !is_scroll(*event.ptr());
        control = parent.get();
    }
}

// Handlers see the position relative to the control: for one at (100, 50), a pointer at (130, 60)
// becomes (30, 10). Listeners to the signal come first, and can keep `_gui_input` from running by
// marking the event as handled.
void InputRouter::send(Control& control, const Event& event) {
    const Handle<Control> alive = &control;
    // The same event object goes on to the parents, so it must be shifted back by exactly this
    // offset, even if a handler moves or frees the control.
    const Vector2 origin = control.get_global_position();
    shift_position(*event.ptr(), -origin);
    control.emit_signal("gui_input", event);
    if (!handled_ && alive.get() && control.is_inside_tree()) {
        control._gui_input(event);
    }
    shift_position(*event.ptr(), origin);
}

void InputRouter::set_hovered(Control* control) {
    Control* before = std::exchange(hovered_, control).get();
    if (before == control) {
        return;
    }
    if (before) {
        before->notification(Control::NOTIFICATION_MOUSE_EXIT);
    }
    // Read again rather than taken from `control`, since the exit handler may have freed that
    // control or changed the hover.
    if (Control* now = hovered()) {
        now->notification(Control::NOTIFICATION_MOUSE_ENTER);
    }
}

void InputRouter::set_focus(Control* control) {
    if (focused() == control) {
        return;
    }
    // Shows whether the control still exists after the exit handler has run. Meanwhile `focused_`
    // is empty, so that handler finds no control focused.
    const Handle<Control> wanted = control;
    if (Control* before = std::exchange(focused_, {}).get()) {
        before->notification(Control::NOTIFICATION_FOCUS_EXIT, true);
    }
    if (Control* now = wanted.get()) {
        focused_ = wanted;
        now->notification(Control::NOTIFICATION_FOCUS_ENTER);
    }
}

// The setters tell the control that it loses focus and hover. `held_buttons_` keeps its bits, but
// the next press clears them because there is no holder.
void InputRouter::forget(Control& control) {
    if (focused() == &control) {
        set_focus(nullptr);
    }
    if (hovered() == &control) {
        set_hovered(nullptr);
    }
    if (holder_.get() == &control) {
        holder_ = {};
    }
}

void InputRouter::release_buttons() {
    const Handle<Control> holder = std::exchange(holder_, {});
    for (const MouseButton button : {MOUSE_BUTTON_LEFT, MOUSE_BUTTON_RIGHT, MOUSE_BUTTON_MIDDLE}) {
        if (holder.get() && (held_buttons_ & button_bit(button))) {
            Ref<InputEventMouseButton> release;
            release.instantiate();
            release->set_button_index(button);
            release->set_position(pointer_);
            // A flag left over from an earlier event or release would keep `_gui_input` from being
            // called.
            handled_ = false;
            send(*holder.get(), release);
        }
    }
}

void InputRouter::update_cursor_and_tooltip() {
    // The holder decides the cursor during a drag, whatever lies under the pointer.
    const Control* holder = holder_.get();
    const Control* control = holder ? holder : hovered();
    const Control::CursorShape cursor = control ? control->get_default_cursor_shape() : Control::CURSOR_ARROW;
    if (std::exchange(shown_cursor_, cursor) != cursor) {
        services().platform.set_cursor(cursor);
    }
    // A held button or an open menu takes the tooltip away, by way of an empty string.
    const bool shows_tooltip = control && !holder && !services().menus.innermost();
    const String tooltip = shows_tooltip ? control->get_tooltip_text() : String();
    if (std::exchange(shown_tooltip_, tooltip) != tooltip) {
        services().platform.set_tooltip(to_utf8(tooltip));
    }
}

} // namespace host
