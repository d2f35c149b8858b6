/*
 * Keeps the chain of open pop-up menus, outermost first, and steers it by keyboard and pointer.
 * `take` gets events before the rest of the window does and gives keys to the innermost menu,
 * while the pointer can reach any open one. Each entry has its own scroll position, which turns
 * rows on the screen into item indexes. `opened` and `closed` keep the chain in step with the
 * menus, and both use `close_inside` to cut off what lies deeper.
 */
#include "scene/menus.hpp"

#include "scene/widget_metrics.hpp"
#include "scene/widgets.hpp"

#include <godot_cpp/classes/input_event_key.hpp>
#include <godot_cpp/classes/input_event_mouse_button.hpp>

#include <algorithm>
#include <utility>

using namespace godot;

namespace host {
namespace {

// Also the range check for its callers: with no focused item, the index is -1 and the answer is
// false.
bool can_choose(const PopupMenu& menu, int32_t index) {
    return index >= 0 && index < menu.get_item_count() && !menu.is_item_separator(index) &&
           !menu.is_item_disabled(index);
}

/// To the next item that can be chosen, downwards for 1 and upwards for -1, wrapping round.
void move_focus(PopupMenu& menu, int32_t step) {
    const int32_t count = menu.get_item_count();
    // With three items and none focused, Down goes from -1 to 0. Up starts from 0 instead, and (0
    // - 1 + 3) % 3 gives 2, the last item.
    int32_t index = step < 0 ? std::max(menu.get_focused_item(), 0) : menu.get_focused_item();
    // Ends after one round, so a menu with nothing to choose keeps its focus. An empty menu never
    // gets to the division by `count`.
    for (int32_t tried = 0; tried < count; ++tried) {
        index = (index + step + count) % count;
        if (can_choose(menu, index)) {
            menu.set_focused_item(index);
            return;
        }
    }
}

} // namespace

void Menus::opened(PopupMenu& menu) {
    // Closes the parent's other submenu before this one joins the chain. A menu whose parent is no
    // menu closes the whole chain.
    close_inside(Object::cast_to<PopupMenu>(menu.get_parent()));
    open_.push_back({&menu});
}

void Menus::closed(PopupMenu& menu) {
    // Without this test, a menu that isn't in the chain would make `close_inside` close all the
    // others.
    if (find(menu)) {
        close_inside(&menu);
        std::erase_if(open_, [&](const OpenMenu& open) { return open.menu.get() == &menu; });
    }
}

const Menus::OpenMenu* Menus::find(const PopupMenu& menu) const {
    const auto found =
        std::ranges::find_if(open_, [&](const OpenMenu& open) { return open.menu.get() == &menu; });
    return found == open_.end() ? nullptr : &*found;
}

Menus::OpenMenu* Menus::find(const PopupMenu& menu) {
    return const_cast<OpenMenu*>(std::as_const(*this).find(menu));
}

int32_t Menus::first_shown_row(const PopupMenu& menu) const {
    const OpenMenu* open = find(menu);
    return open ? open->first_shown_row : 0;
}

int32_t Menus::shown_rows(const PopupMenu& menu) {
    // At least 1, even for a menu lower than a row. A height of 90 with rows of 20 gives 4, as a
    // partly visible row doesn't count.
    const auto fitting = static_cast<int32_t>(static_cast<float>(menu.get_size().y) / menu_row_height);
    return std::clamp(fitting, 1, std::max(menu.get_item_count(), 1));
}

void Menus::scroll(PopupMenu& menu, int32_t rows) {
    if (OpenMenu* open = find(menu)) {
        // With 10 items and 4 rows shown, the first row can be at most 6, so no empty rows appear
        // at the end.
        const int32_t last_first = std::max(menu.get_item_count() - shown_rows(menu), 0);
        open->first_shown_row = std::clamp(open->first_shown_row + rows, 0, last_first);
        services().widgets.changed(menu);
    }
}

// Scrolls no further than needed. With rows 0 to 3 shown and item 5 focused, it scrolls by 5 - 3 =
// 2, and rows 2 to 5 show.
void Menus::show_focused_row(PopupMenu& menu) {
    const int32_t focused = menu.get_focused_item();
    const int32_t first = first_shown_row(menu);
    if (focused >= 0 && focused < first) {
        scroll(menu, focused - first);
    } else if (focused >= first + shown_rows(menu)) {
        scroll(menu, focused - (first + shown_rows(menu) - 1));
    }
}

/// Null when the focused item has no submenu.
PopupMenu* Menus::open_focused_submenu(PopupMenu& menu) {
    const int32_t index = menu.get_focused_item();
    PopupMenu* submenu = can_choose(menu, index) ? menu.get_item_submenu_node(index) : nullptr;
    if (submenu) {
        // The submenu opens beside the row as it is shown, so the scrolled-away rows are taken
        // off.
        const int32_t row = index - first_shown_row(menu);
        const Vector2i offset(menu.get_size().x, row * static_cast<int32_t>(menu_row_height));
        submenu->popup(Rect2i(menu.get_position() + offset, Vector2i()));
    }
    return submenu;
}

/// Closes the menus that were opened after `menu`: all of them when it is not open.
void Menus::close_inside(const PopupMenu* menu) {
    while (!open_.empty() && innermost() != menu) {
        PopupMenu* closing = innermost();
        // Removed before it is hidden, so that a call to `closed` for this menu finds no entry and
        // changes nothing.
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
        // An open menu keeps all keys to itself, even those it has no use for, so no shortcut runs
        // behind it.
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
        show_focused_row(menu);
    } else if (code == KEY_ESCAPE || (code == KEY_LEFT && open_.size() > 1)) {
        menu.hide();
    } else if (PopupMenu* submenu = accepts || code == KEY_RIGHT ? open_focused_submenu(menu) : nullptr) {
        move_focus(*submenu, 1);
        show_focused_row(*submenu);
    } else if (accepts && can_choose(menu, menu.get_focused_item())) {
        choose_item(menu, menu.get_focused_item());
    }
}

bool Menus::take_pointer(const InputEventMouse& event) {
    PopupMenu* menu = menu_at(event.get_position());
    if (!menu) {
        // A press outside closes the whole chain but isn't used up, so what lies under the pointer
        // gets it as well.
        if (event.is_pressed()) {
            close_inside(nullptr);
        }
        return event.is_released();
    }
    const auto* button = Object::cast_to<InputEventMouseButton>(&event);
    if (button && button->is_pressed() &&
        (button->get_button_index() == MOUSE_BUTTON_WHEEL_UP ||
         button->get_button_index() == MOUSE_BUTTON_WHEEL_DOWN)) {
        scroll(*menu, button->get_button_index() == MOUSE_BUTTON_WHEEL_UP ? -menu_rows_per_wheel_step
                                                                          : menu_rows_per_wheel_step);
    }
    // Worked out after scrolling, so the focus lands on the item now under the pointer. With first
    // row 3 and rows of 20, a point 45 below the top is in row 3 + 2 = 5.
    const auto row =
        first_shown_row(*menu) +
        static_cast<int32_t>((event.get_position().y - static_cast<float>(menu->get_position().y)) /
                             menu_row_height);
    // Must come before the click is looked at, since `open_focused_submenu` goes by the focused
    // item. Over a separator or a disabled item, nothing has the focus.
    menu->set_focused_item(can_choose(*menu, row) ? row : -1);
    // Items act when the button is released. One with a submenu opens it and isn't itself chosen.
    if (button && button->get_button_index() == MOUSE_BUTTON_LEFT && button->is_released() &&
        can_choose(*menu, row) && !open_focused_submenu(*menu)) {
        choose_item(*menu, row);
    }
    return true;
}

PopupMenu* Menus::menu_at(Vector2 point) const {
    // Inner menus are asked first, as they may overlap the ones they were opened from.
    for (auto open = open_.rbegin(); open != open_.rend(); ++open) {
        PopupMenu* menu = open->menu.get();
        if (Rect2(Vector2(menu->get_position()), Vector2(menu->get_size())).has_point(point)) {
            return menu;
        }
    }
    return nullptr;
}

} // namespace host
