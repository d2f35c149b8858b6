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
    godot::PopupMenu* innermost() const { return open_.empty() ? nullptr : open_.back().menu.get(); }
    /// Whether an open menu took the event. A press outside closes them all, and is not taken.
    bool take(const godot::InputEvent& event);

    /// A menu taller than the window shows as many rows as fit, from this one on; the wheel and the keys
    /// scroll it. 0 for a menu that is not open.
    int32_t first_shown_row(const godot::PopupMenu& menu) const;
    static int32_t shown_rows(const godot::PopupMenu& menu);
    /// Moves the rows shown by `rows`, downwards when positive, as far as there are rows.
    void scroll(godot::PopupMenu& menu, int32_t rows);

private:
    struct OpenMenu {
        Handle<godot::PopupMenu> menu;
        int32_t first_shown_row = 0;
    };

    OpenMenu* find(const godot::PopupMenu& menu);
    const OpenMenu* find(const godot::PopupMenu& menu) const;
    godot::PopupMenu* open_focused_submenu(godot::PopupMenu& menu);
    /// Scrolls as little as shows the focused row.
    void show_focused_row(godot::PopupMenu& menu);
    void take_key(godot::PopupMenu& menu, const godot::InputEventKey& key);
    bool take_pointer(const godot::InputEventMouse& event);
    godot::PopupMenu* menu_at(godot::Vector2 point) const;
    void close_inside(const godot::PopupMenu* menu);

    /// Outermost first.
    std::vector<OpenMenu> open_;
};

} // namespace host
