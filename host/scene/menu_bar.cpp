/*
 * Shows a row of titles, one for each child `PopupMenu`, and opens the menu whose title is
 * clicked. The menus are gathered from the children on each call, so adding, removing or
 * reordering children takes effect without any bookkeeping. Measuring and clicking both add up the
 * same title widths from left to right, and have to agree on them.
 */
#include "scene/properties.hpp"
#include "scene/tree.hpp"
#include "scene/widget_metrics.hpp"

#include <godot_cpp/classes/input_event_mouse_button.hpp>
#include <godot_cpp/classes/menu_bar.hpp>
#include <godot_cpp/classes/popup_menu.hpp>

namespace godot {
namespace {

// The position in this list is the menu's index in the public methods. Children of other types
// don't count.
std::vector<PopupMenu*> menus_of(const MenuBar& bar) {
    std::vector<PopupMenu*> menus;
    for (Node* child : host::Tree::children(bar)) {
        if (auto* menu = Object::cast_to<PopupMenu>(child)) {
            menus.push_back(menu);
        }
    }
    return menus;
}

String title_of(const PopupMenu& menu) {
    return menu.get_title().is_empty() ? String(menu.get_name()) : menu.get_title();
}

} // namespace

int32_t MenuBar::get_menu_count() const {
    return static_cast<int32_t>(menus_of(*this).size());
}

// Null for an index out of range, so callers must check it or the index first.
PopupMenu* MenuBar::get_menu_popup(int32_t menu) const {
    return menu >= 0 && menu < get_menu_count() ? menus_of(*this)[menu] : nullptr;
}

String MenuBar::get_menu_title(int32_t menu) const {
    ERR_FAIL_INDEX_V(menu, get_menu_count(), String());
    return title_of(*get_menu_popup(menu));
}

Vector2 MenuBar::_get_minimum_size() const {
    // Without menus the size stays zero, height included.
    Vector2 size;
    for (const PopupMenu* menu : menus_of(*this)) {
        size = Vector2(size.x + host::label_width(title_of(*menu)), host::widget_height);
    }
    return size;
}

void MenuBar::_gui_input(const Ref<InputEvent>& event) {
    const auto* button = cast_to<InputEventMouseButton>(event.ptr());
    if (!button || button->is_released() || button->get_button_index() != MOUSE_BUTTON_LEFT) {
        return;
    }
    // With titles 40 and 60 wide, a click at 50 isn't below 40 but is below 100, so the second
    // menu opens with its left edge at 40. A click past the last title does nothing.
    float left = 0;
    for (PopupMenu* menu : menus_of(*this)) {
        const float right = left + host::label_width(title_of(*menu));
        if (button->get_position().x < right) {
            // The click is in the bar's own coordinates, but the menu needs a place in the window,
            // just below the bar.
            menu->popup(Rect2i(Vector2i(get_global_position() + Vector2(left, get_size().y)), Vector2i()));
            return;
        }
        left = right;
    }
}

// Works while the menus are closed, but not while the bar is hidden. The first menu with a
// matching item takes the event, so an earlier menu wins when two share a shortcut.
void MenuBar::_shortcut_input(const Ref<InputEvent>& event) {
    if (event->is_released() || !is_visible_in_tree()) {
        return;
    }
    for (PopupMenu* menu : menus_of(*this)) {
        if (menu->activate_item_by_event(event)) {
            host::services().input.set_handled();
            return;
        }
    }
}

void MenuBar::_bind_methods() {
    host::bind_property(Variant::BOOL, "flat", &MenuBar::set_flat, &MenuBar::is_flat, {.getter = "is_flat"});
    host::bind_property(Variant::BOOL, "prefer_global_menu", &MenuBar::set_prefer_global_menu,
                        &MenuBar::is_prefer_global_menu, {.getter = "is_prefer_global_menu"});
    ClassDB::bind_method(D_METHOD("get_menu_count"), &MenuBar::get_menu_count);
    ClassDB::bind_method(D_METHOD("get_menu_title", "menu"), &MenuBar::get_menu_title);
}

} // namespace godot
