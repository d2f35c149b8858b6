/*
 * Holds the items of a pop-up menu, and reports changes to the widget service so that the platform
 * can show them. Items are stored by index, may carry an id, and may point to a submenu that is a
 * child node of this menu. Key events search the items and their submenus for one to choose.
 * Showing, hiding, entering or leaving the tree passes through `_notification`, which keeps the
 * list of open menus in step.
 */
#include "scene/properties.hpp"
#include "scene/services.hpp"
#include "scene/widget_metrics.hpp"

#include <godot_cpp/classes/input_event_key.hpp>
#include <godot_cpp/classes/popup_menu.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/shortcut.hpp>
#include <godot_cpp/classes/window.hpp>

#include <algorithm>
#include <cmath>

using host::services;

namespace godot {

// The `add_` methods fill this by position as text, id, accelerator and kind, so the order of the
// fields matters.
struct PopupMenu::MenuItem {
    enum class Kind { Plain, Check, Radio, Separator };

    String text;
    // -1 stands for no id given; `append_menu_item` replaces it except on separators.
    int32_t id = -1;
    Key accelerator = KEY_NONE;
    Kind kind = Kind::Plain;
    host::Handle<PopupMenu> submenu;
    Ref<Shortcut> shortcut;
    bool shortcut_is_global = false;
    bool checked = false;
    bool disabled = false;

    bool answers(const Ref<InputEvent>& event, bool for_global_only) const {
        // Null for events that aren't keys, which can then match through the shortcut alone. The
        // accelerator must equal the key with its modifiers exactly, and it answers even when
        // `for_global_only` is set; that flag holds back just the shortcuts that aren't global.
        const auto* key = cast_to<InputEventKey>(event.ptr());
        if (key && accelerator != KEY_NONE && key->get_keycode_with_modifiers() == accelerator) {
            return true;
        }
        return shortcut.is_valid() && (shortcut_is_global || !for_global_only) &&
               shortcut->matches_event(event);
    }
};

// Defined here because `MenuItem` is complete only in this file, and destroying the items needs
// the full type.
PopupMenu::PopupMenu() = default;
PopupMenu::~PopupMenu() = default;

void PopupMenu::append_menu_item(MenuItem item) {
    if (item.id == -1 && item.kind != MenuItem::Kind::Separator) {
        // The id becomes the index the item is about to get: the third item gets 2. Ids given by
        // the caller aren't checked for duplicates.
        item.id = get_item_count();
    }
    items_.push_back(std::move(item));
    services().widgets.changed(*this);
}

const PopupMenu::MenuItem* PopupMenu::menu_item_at(int32_t index) const {
    ERR_FAIL_INDEX_V(index, get_item_count(), nullptr);
    return &items_[index];
}

// Negative indices count from the end: with 4 items, -1 is the one at 3, while -5 becomes -1 and
// gives null. The pointer is good until the items are next added to or cleared. The widget is
// marked as changed even when the index is bad.
PopupMenu::MenuItem* PopupMenu::menu_item_to_change(int32_t index) {
    services().widgets.changed(*this);
    return const_cast<MenuItem*>(menu_item_at(index < 0 ? index + get_item_count() : index));
}

void PopupMenu::add_item(const String& label, int32_t id, Key accel) {
    append_menu_item({label, id, accel});
}

void PopupMenu::add_check_item(const String& label, int32_t id, Key accel) {
    append_menu_item({label, id, accel, MenuItem::Kind::Check});
}

void PopupMenu::add_radio_check_item(const String& label, int32_t id, Key accel) {
    append_menu_item({label, id, accel, MenuItem::Kind::Radio});
}

void PopupMenu::add_submenu_node_item(const String& label, PopupMenu* submenu, int32_t id) {
    ERR_FAIL_NULL(submenu);
    // A submenu without a parent is adopted, and one that is already a child here is taken as it
    // is. With another parent the call fails before an item is added.
    if (submenu->get_parent() != this) {
        ERR_FAIL_COND_MSG(submenu->get_parent(), "The submenu already has another parent.");
        add_child(submenu);
    }
    append_menu_item({.text = label, .id = id, .submenu = submenu});
}

void PopupMenu::add_separator(const String& label, int32_t id) {
    append_menu_item({.text = label, .id = id, .kind = MenuItem::Kind::Separator});
}

void PopupMenu::clear(bool free_submenus) {
    // `items_` is emptied first and the loop walks the old list, so whatever runs while a submenu
    // is removed finds a menu without items.
    for (const MenuItem& item : std::exchange(items_, {})) {
        if (PopupMenu* submenu = free_submenus ? item.submenu.get() : nullptr) {
            remove_child(submenu);
            // Freed later, not here, so code further up the call stack may still be using the
            // submenu.
            submenu->queue_free();
        }
    }
    set_focused_item(-1);
    services().widgets.changed(*this);
}

void PopupMenu::set_item_checked(int32_t index, bool checked) {
    if (MenuItem* item = menu_item_to_change(index)) {
        item->checked = checked;
    }
}

void PopupMenu::set_item_disabled(int32_t index, bool disabled) {
    if (MenuItem* item = menu_item_to_change(index)) {
        item->disabled = disabled;
    }
}

void PopupMenu::set_item_shortcut(int32_t index, const Ref<Shortcut>& shortcut, bool global) {
    if (MenuItem* item = menu_item_to_change(index)) {
        item->shortcut = shortcut;
        item->shortcut_is_global = global;
    }
}

int32_t PopupMenu::get_item_count() const {
    return static_cast<int32_t>(items_.size());
}

int32_t PopupMenu::get_item_index(int32_t id) const {
    const auto found = std::ranges::find(items_, id, &MenuItem::id);
    // The first match wins when ids repeat. Looking for -1 finds the first separator that was
    // given no id, if there is one.
    return found == items_.end() ? -1 : static_cast<int32_t>(found - items_.begin());
}

int32_t PopupMenu::get_item_id(int32_t index) const {
    const MenuItem* item = menu_item_at(index);
    // 0 after a bad index can't be told from an item whose id is 0.
    return item ? item->id : 0;
}

String PopupMenu::get_item_text(int32_t index) const {
    const MenuItem* item = menu_item_at(index);
    return item ? item->text : String();
}

Key PopupMenu::get_item_accelerator(int32_t index) const {
    const MenuItem* item = menu_item_at(index);
    return item ? item->accelerator : KEY_NONE;
}

Ref<Shortcut> PopupMenu::get_item_shortcut(int32_t index) const {
    const MenuItem* item = menu_item_at(index);
    return item ? item->shortcut : Ref<Shortcut>();
}

PopupMenu* PopupMenu::get_item_submenu_node(int32_t index) const {
    const MenuItem* item = menu_item_at(index);
    return item ? item->submenu.get() : nullptr;
}

bool PopupMenu::is_item_checked(int32_t index) const {
    const MenuItem* item = menu_item_at(index);
    return item && item->checked;
}

bool PopupMenu::is_item_checkable(int32_t index) const {
    const MenuItem* item = menu_item_at(index);
    return item && (item->kind == MenuItem::Kind::Check || item->kind == MenuItem::Kind::Radio);
}

bool PopupMenu::is_item_radio_checkable(int32_t index) const {
    const MenuItem* item = menu_item_at(index);
    return item && item->kind == MenuItem::Kind::Radio;
}

bool PopupMenu::is_item_disabled(int32_t index) const {
    const MenuItem* item = menu_item_at(index);
    return item && item->disabled;
}

bool PopupMenu::is_item_separator(int32_t index) const {
    const MenuItem* item = menu_item_at(index);
    return item && item->kind == MenuItem::Kind::Separator;
}

void PopupMenu::set_focused_item(int32_t index) {
    // -1 clears the focus. Another index out of range is reported and leaves the focus where it
    // was.
    if (index == -1 || menu_item_at(index)) {
        focused_item_ = index;
    }
}

bool PopupMenu::activate_item_by_event(const Ref<InputEvent>& event, bool for_global_only) {
    ERR_FAIL_COND_V(event.is_null(), false);
    // An echo, sent while a key is held down, skips the loop, so holding a shortcut chooses its
    // item once.
    for (int32_t index = 0; index < get_item_count() && !event->is_echo(); ++index) {
        const MenuItem& item = items_[index];
        if (item.disabled) {
            // A disabled item also shuts off the shortcuts in its submenu.
            continue;
        }
        if (item.answers(event, for_global_only)) {
            host::choose_item(*this, index);
            // Nothing touches `item` after the choice; the reference would dangle if a handler had
            // cleared the menu.
            return true;
        }
        // Depth first: a submenu is searched before the items that follow it.
        if (item.submenu.get() && item.submenu.get()->activate_item_by_event(event, for_global_only)) {
            return true;
        }
    }
    return false;
}

Vector2 PopupMenu::_get_contents_minimum_size() const {
    float width = 0;
    for (const MenuItem& item : items_) {
        width = std::max(width, host::label_width(item.text));
    }
    // As in the engine, a menu stays inside the window, showing the rows that fit and scrolling to the
    // others.
    float rows = static_cast<float>(items_.size());
    // Outside the tree there is no window to measure against, so all rows count. Inside, with rows
    // 20 high, a window 90 high fits 4 whole rows; a window lower than one row still gets 1.
    if (is_inside_tree()) {
        const auto room = static_cast<float>(get_tree()->get_root()->get_size().y);
        rows = std::min(rows, std::max(std::floor(room / host::menu_row_height), 1.0f));
    }
    return {width, host::menu_row_height * rows};
}

void PopupMenu::_notification(int what) {
    const bool enters = what == NOTIFICATION_ENTER_TREE;
    const bool leaves = what == NOTIFICATION_EXIT_TREE;
    if (enters || leaves) {
        services().widgets.changed(*this);
        // The parent is there in both cases: `add_child` sets it before the menu enters the tree,
        // and `remove_child` clears it after the menu has left.
        services().widgets.changed(*get_parent());
    } else if (what != NOTIFICATION_VISIBILITY_CHANGED) {
        return;
    }
    // The focus starts afresh whenever the menu opens or closes.
    focused_item_ = -1;
    // A menu that is leaving can still be visible, hence the extra test. One made visible before
    // it was added opens as it enters the tree.
    if (is_visible() && is_inside_tree() && !leaves) {
        services().menus.opened(*this);
    } else {
        services().menus.closed(*this);
    }
}

void PopupMenu::_bind_methods() {
    host::bind_property(Variant::BOOL, "hide_on_item_selection", &PopupMenu::set_hide_on_item_selection,
                        &PopupMenu::is_hide_on_item_selection, {.getter = "is_hide_on_item_selection"});
    host::bind_property(
        Variant::BOOL, "hide_on_checkable_item_selection", &PopupMenu::set_hide_on_checkable_item_selection,
        &PopupMenu::is_hide_on_checkable_item_selection, {.getter = "is_hide_on_checkable_item_selection"});
    ClassDB::bind_method(D_METHOD("get_item_count"), &PopupMenu::get_item_count);
    ClassDB::bind_method(D_METHOD("get_item_index", "id"), &PopupMenu::get_item_index);
    ClassDB::bind_method(D_METHOD("get_item_id", "index"), &PopupMenu::get_item_id);
    ClassDB::bind_method(D_METHOD("get_item_text", "index"), &PopupMenu::get_item_text);
    ClassDB::bind_method(D_METHOD("is_item_checked", "index"), &PopupMenu::is_item_checked);
    ClassDB::bind_method(D_METHOD("is_item_disabled", "index"), &PopupMenu::is_item_disabled);
    ADD_SIGNAL(MethodInfo("id_pressed", PropertyInfo(Variant::INT, "id")));
    ADD_SIGNAL(MethodInfo("index_pressed", PropertyInfo(Variant::INT, "index")));
}

} // namespace godot
