// The pop-up menus that are open, and how keys and the pointer work them where no platform widget does.
#pragma once

#include "scene/handle.hpp"

#include <godot_cpp/classes/input_event.hpp>
#include <godot_cpp/classes/popup_menu.hpp>

#include <vector>

namespace godot {
class InputEventKey;
class InputEventMouse;
} // namespace godot

namespace host {

class Menus {
public:
    void opened(godot::PopupMenu& menu);
    /// Also closes the submenus that are open under it.
    void closed(godot::PopupMenu& menu);
    godot::PopupMenu* innermost() const { return open_.empty() ? nullptr : open_.back().get(); }
    /// Whether an open menu took the event. A press outside closes them all, and is not taken.
    bool take(const godot::InputEvent& event);

private:
    void take_key(godot::PopupMenu& menu, const godot::InputEventKey& key);
    bool take_pointer(const godot::InputEventMouse& event);
    godot::PopupMenu* menu_at(godot::Vector2 point) const;
    void close_inside(const godot::PopupMenu* menu);

    /// Outermost first.
    std::vector<Handle<godot::PopupMenu>> open_;
};

} // namespace host
