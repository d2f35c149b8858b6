#include "scene/menus.hpp"

#include "scene/widget_metrics.hpp"
#include "scene/widgets.hpp"

#include <godot_cpp/classes/input_event_key.hpp>
#include <godot_cpp/classes/input_event_mouse_button.hpp>

#include <algorithm>
#include <ranges>

using namespace godot;

namespace host {
namespace {

bool can_choose(const PopupMenu& menu, int32_t index) {
    return index >= 0 && index < menu.get_item_count() && !menu.is_item_separator(index) &&
           !menu.is_item_disabled(index);
}

/// To the next item that can be chosen, downwards for 1 and upwards for -1, wrapping round.
void move_focus(PopupMenu& menu, int32_t step) {
    const int32_t count = menu.get_item_count();
    int32_t index = step < 0 ? std::max(menu.get_focused_item(), 0) : menu.get_focused_item();
    for (int32_t tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        if (can_choose(menu, index)) {
            menu.set_focused_item(index);
            return;
        }
    }
}

/// Null when the focused item has no submenu.
PopupMenu* open_focused_submenu(PopupMenu& menu) {
    const int32_t index = menu.get_focused_item();
    PopupMenu* submenu = can_choose(menu, index) ? menu.get_item_submenu_node(index) : nullptr;
    if (submenu) {
        const Vector2i offset(menu.get_size().x, index * static_cast<int32_t>(menu_row_height));
        submenu->popup(Rect2i(menu.get_position() + offset, Vector2i()));
    }
    return submenu;
}

} // namespace

void Menus::opened(PopupMenu& menu) {
    close_inside(Object::cast_to<PopupMenu>(menu.get_parent()));
    open_.emplace_back(&menu);
}

void Menus::closed(PopupMenu& menu) {
    if (std::ranges::find(open_, Handle(&menu)) != open_.end()) {
        close_inside(&menu);
        std::erase(open_, Handle(&menu));
    }
}

/// Closes the menus that were opened after `menu`: all of them when it is not open.
void Menus::close_inside(const PopupMenu* menu) {
    while (!open_.empty() && innermost() != menu) {
        PopupMenu* closing = innermost();
        open_.pop_back();
        closing->hide();
    }
}

bool Menus::take(const InputEvent& event) {
    PopupMenu* menu = innermost();
    if (!menu) {
        return false;
    }
    if (const auto* key = Object::cast_to<InputEventKey>(&event)) {
        if (key->is_pressed()) {
            take_key(*menu, *key);
        }
        return true;
    }
    const auto* mouse = Object::cast_to<InputEventMouse>(&event);
    return mouse && take_pointer(*mouse);
}

void Menus::take_key(PopupMenu& menu, const InputEventKey& key) {
    const Key code = key.get_keycode();
    const bool accepts = code == KEY_ENTER || code == KEY_KP_ENTER || code == KEY_SPACE;
    if (code == KEY_UP || code == KEY_DOWN) {
        move_focus(menu, code == KEY_UP ? -1 : 1);
    } else if (code == KEY_ESCAPE || (code == KEY_LEFT && open_.size() > 1)) {
        menu.hide();
    } else if (PopupMenu* submenu = accepts || code == KEY_RIGHT ? open_focused_submenu(menu) : nullptr) {
        move_focus(*submenu, 1);
    } else if (accepts && can_choose(menu, menu.get_focused_item())) {
        choose_item(menu, menu.get_focused_item());
    }
}

bool Menus::take_pointer(const InputEventMouse& event) {
    PopupMenu* menu = menu_at(event.get_position());
    if (!menu) {
        if (event.is_pressed()) {
            close_inside(nullptr);
        }
        return event.is_released();
    }
    const auto row = static_cast<int32_t>(
        (event.get_position().y - static_cast<float>(menu->get_position().y)) / menu_row_height);
    menu->set_focused_item(can_choose(*menu, row) ? row : -1);
    const auto* button = Object::cast_to<InputEventMouseButton>(&event);
    if (button && button->get_button_index() == MOUSE_BUTTON_LEFT && button->is_released() &&
        can_choose(*menu, row) && !open_focused_submenu(*menu)) {
        choose_item(*menu, row);
    }
    return true;
}

PopupMenu* Menus::menu_at(Vector2 point) const {
    for (const Handle<PopupMenu>& handle : open_ | std::views::reverse) {
        PopupMenu* menu = handle.get();
        if (Rect2(Vector2(menu->get_position()), Vector2(menu->get_size())).has_point(point)) {
            return menu;
        }
    }
    return nullptr;
}

} // namespace host
