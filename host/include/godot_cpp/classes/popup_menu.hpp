// A list of commands, in a menu bar, under another menu's item or popped up on its own.
#pragma once

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/popup.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <vector>

namespace godot {

class Shortcut;

/// Choosing an item emits `id_pressed` and `index_pressed`. It does not change the item's check mark.
class PopupMenu : public Popup {
    ENGINE_CLASS(PopupMenu, Popup)

public:
    PopupMenu();
    ~PopupMenu() override;

    /// An item added with id -1 gets its index as its id.
    void add_item(const String& label, int32_t id = -1, Key accel = KEY_NONE);
    void add_check_item(const String& label, int32_t id = -1, Key accel = KEY_NONE);
    void add_radio_check_item(const String& label, int32_t id = -1, Key accel = KEY_NONE);
    /// Makes `submenu` a child, unless it is one already.
    void add_submenu_node_item(const String& label, PopupMenu* submenu, int32_t id = -1);
    void add_separator(const String& label = String(), int32_t id = -1);
    void clear(bool free_submenus = false);

    /// A negative index counts from the end in these setters, but not in the getters.
    void set_item_checked(int32_t index, bool checked);
    void set_item_disabled(int32_t index, bool disabled);
    void set_item_shortcut(int32_t index, const Ref<Shortcut>& shortcut, bool global = false);

    int32_t get_item_count() const;
    int32_t get_item_index(int32_t id) const;
    int32_t get_item_id(int32_t index) const;
    String get_item_text(int32_t index) const;
    Key get_item_accelerator(int32_t index) const;
    Ref<Shortcut> get_item_shortcut(int32_t index) const;
    PopupMenu* get_item_submenu_node(int32_t index) const;
    bool is_item_checked(int32_t index) const;
    bool is_item_checkable(int32_t index) const;
    bool is_item_radio_checkable(int32_t index) const;
    bool is_item_disabled(int32_t index) const;
    bool is_item_separator(int32_t index) const;

    void set_focused_item(int32_t index);
    int32_t get_focused_item() const { return focused_item_; }
    void set_hide_on_item_selection(bool enable) { hide_on_item_ = enable; }
    bool is_hide_on_item_selection() const { return hide_on_item_; }
    void set_hide_on_checkable_item_selection(bool enable) { hide_on_checkable_item_ = enable; }
    bool is_hide_on_checkable_item_selection() const { return hide_on_checkable_item_; }

    /// Chooses the first enabled item, here or in a submenu, whose shortcut is `event`.
    bool activate_item_by_event(const Ref<InputEvent>& event, bool for_global_only = false);

    Vector2 _get_contents_minimum_size() const override;

protected:
    static void _bind_methods();
    void _notification(int what);

private:
    struct MenuItem;

    void append_menu_item(MenuItem item);
    const MenuItem* menu_item_at(int32_t index) const;
    MenuItem* menu_item_to_change(int32_t index);

    std::vector<MenuItem> items_;
    int32_t focused_item_ = -1;
    bool hide_on_item_ = true;
    bool hide_on_checkable_item_ = true;
};

} // namespace godot
