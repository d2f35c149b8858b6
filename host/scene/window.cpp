/*
 * Implements viewports and windows over the host's services: events go through `input`, and the
 * main window's title, position and size go to `platform`. The tree's root is the platform's own
 * window, so the setters treat it apart; other windows have positions that count from its top left
 * corner. A pop-up is sized first, then moved to fit the root, then shown. A visible exclusive
 * window is recorded by id in its parent window's `exclusive_child_`, and
 * `get_last_exclusive_window` follows that chain.
 */
#include "core/text.hpp"
#include "scene/layout.hpp"
#include "scene/properties.hpp"
#include "scene/services.hpp"

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/input_event.hpp>
#include <godot_cpp/classes/popup.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/window.hpp>

#include <algorithm>

using host::services;

namespace godot {
namespace {

Window* root_window() {
    return services().tree ? services().tree->get_root() : nullptr;
}

Vector2i at_least(const Vector2i& size, const Vector2i& minimum) {
    return {std::max(size.x, minimum.x), std::max(size.y, minimum.y)};
}

/// Null unless the window with that instance id is in the tree and visible.
Window* shown_window(uint64_t id) {
    // Id 0 stands for no window. The id is looked up anew each time, so one whose window has been
    // freed gives null where a kept pointer would dangle.
    auto* window = id ? Object::cast_to<Window>(ObjectDB::get_instance(id)) : nullptr;
    return window && window->is_inside_tree() && window->is_visible() ? window : nullptr;
}

} // namespace

Rect2 Viewport::get_visible_rect() const {
    const Window* window = get_window();
    return {Vector2(), window ? Vector2(window->get_size()) : Vector2()};
}

Vector2 Viewport::get_mouse_position() const {
    const Window* window = get_window();
    // The device pointer counts from the root's corner: at (300, 200), over a pop-up placed at
    // (250, 180), the result is (50, 20).
    const bool is_popup = window && window != root_window();
    return services().input.device_pointer() - (is_popup ? Vector2(window->get_position()) : Vector2());
}

void Viewport::push_input(const Ref<InputEvent>& event, bool) {
    ERR_FAIL_COND(!is_inside_tree() || event.is_null());
    services().input.deliver(*this, event);
}

void Viewport::set_input_as_handled() {
    services().input.set_handled();
}

Control* Viewport::gui_get_focus_owner() const {
    return services().input.focused();
}

void Viewport::_bind_methods() {
    ADD_SIGNAL(MethodInfo("size_changed"));
}

void Window::set_title(const String& title) {
    title_ = title;
    if (this == root_window()) {
        services().platform.set_window_title(host::to_utf8(title));
    }
    services().widgets.changed(*this);
}

void Window::set_position(const Vector2i& position) {
    position_ = position;
    if (this == root_window()) {
        services().platform.set_window_position(position);
    }
    services().widgets.changed(*this);
}

Vector2i Window::get_position() const {
    return this == root_window() ? services().platform.window_position() : position_;
}

void Window::set_size(const Vector2i& size) {
    const Vector2i allowed = at_least(size, Vector2i(_get_contents_minimum_size()));
    if (this == root_window()) {
        services().platform.set_window_size(allowed);
    }
    host::Layout::resize_window(*this, allowed);
}

void Window::set_visible(bool visible) {
    if (visible_ == visible) {
        return;
    }
    ERR_FAIL_COND_MSG(this == root_window(), "Can't change the visibility of the main window.");
    // Set before the notification and the signal so that their handlers see the new state;
    // `Popup::_notification` relies on it.
    visible_ = visible;
    services().widgets.changed(*this);
    notification(NOTIFICATION_VISIBILITY_CHANGED);
    emit_signal("visibility_changed");
    if (exclusive_ && is_inside_tree()) {
        Window* parent = get_parent()->get_window();
        const auto id = static_cast<uint64_t>(get_instance_id());
        if (!visible) {
            // Hiding clears the slot only if this window holds it, and leaves another window's
            // claim alone.
            parent->exclusive_child_ = parent->exclusive_child_ == id ? 0 : parent->exclusive_child_;
            return;
        }
        // The id of a hidden or freed window doesn't count and is overwritten; a shown window
        // keeps the slot.
        const Window* other = shown_window(parent->exclusive_child_);
        ERR_FAIL_COND_MSG(other && other != this, "Transient parent has another exclusive child.");
        parent->exclusive_child_ = id;
    }
}

Window* Window::get_last_exclusive_window() const {
    const Window* last = this;
    while (Window* over = shown_window(last->exclusive_child_)) {
        last = over;
    }
    return const_cast<Window*>(last);
}

void Window::popup(const Rect2i& rect) {
    ERR_FAIL_COND_MSG(!is_inside_tree(), "A window must be inside the tree to pop up.");
    // Comes before size and position are read, so what a handler changes in either still counts.
    emit_signal("about_to_popup");
    const bool stays = rect.position == Vector2i() && rect.size == Vector2i();
    set_size(stays ? size_ : rect.size);
    const Vector2i wanted = stays ? position_ : rect.position;
    // Measured after `set_size`, which may have raised the size to the contents' minimum. In a
    // root 800 wide, a window 300 wide that is wanted at x = 600 lands at 500; one 900 wide has
    // room -100 and lands at 0.
    const Vector2i room = root_window()->get_size() - size_;
    set_position(at_least({std::min(wanted.x, room.x), std::min(wanted.y, room.y)}, Vector2i()));
    show();
}

void Window::popup_centered(const Vector2i& minsize) {
    ERR_FAIL_COND_MSG(!is_inside_tree(), "A window must be inside the tree to pop up.");
    const Vector2i size = at_least(size_, minsize);
    const Window* parent = get_parent()->get_window();
    // The root's position comes from the platform and is no offset within itself, so it counts as
    // zero here. A 200x100 window over an 800x600 root goes to (300, 250).
    const Vector2i origin = parent == root_window() ? Vector2i() : parent->get_position();
    popup(Rect2i(origin + (parent->get_size() - size) / 2, size));
}

void Window::grab_focus() {
    ERR_FAIL_COND_MSG(!is_inside_tree(), "A window must be inside the tree to take the focus.");
    Control* focused = services().input.focused();
    // A control inside this window keeps the focus; only one outside it loses it.
    if (focused && !is_ancestor_of(focused)) {
        services().input.set_focus(nullptr);
    }
}

void Window::_bind_methods() {
    host::bind_property(Variant::STRING, "title", &Window::set_title, &Window::get_title);
    host::bind_property(Variant::VECTOR2I, "position", &Window::set_position, &Window::get_position);
    host::bind_property(Variant::VECTOR2I, "size", &Window::set_size, &Window::get_size);
    host::bind_property(Variant::BOOL, "visible", &Window::set_visible, &Window::is_visible,
                        {.getter = "is_visible"});
    ADD_SIGNAL(MethodInfo("window_input", PropertyInfo(Variant::OBJECT, "event")));
    for (const char* name :
         {"about_to_popup", "close_requested", "focus_entered", "focus_exited", "visibility_changed"}) {
        ADD_SIGNAL(MethodInfo(name));
    }
}

void Popup::_notification(int what) {
    // `set_visible` notifies before it emits, so `popup_hide` comes ahead of `visibility_changed`.
    if (what == NOTIFICATION_VISIBILITY_CHANGED && !is_visible()) {
        emit_signal("popup_hide");
    }
}

void Popup::_bind_methods() {
    ADD_SIGNAL(MethodInfo("popup_hide"));
}

} // namespace godot
