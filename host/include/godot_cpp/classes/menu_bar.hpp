// A row of titles, one for each `PopupMenu` child, that also runs those menus' shortcuts.
#pragma once

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

// Finds its menus among its children instead of keeping a list, so titles and popups are looked up
// by a menu's index. Pointer input comes in through `_gui_input` and shortcuts through
// `_shortcut_input`.
class PopupMenu;

class MenuBar : public Control {
    ENGINE_CLASS(MenuBar, Control)

public:
    // Node starts with this switch off, and shortcut events reach only nodes that have it on.
    MenuBar() { set_process_shortcut_input(true); }

    int32_t get_menu_count() const;
    PopupMenu* get_menu_popup(int32_t menu) const;
    String get_menu_title(int32_t menu) const;
    void set_flat(bool enabled) { flat_ = enabled; }
    bool is_flat() const { return flat_; }
    void set_prefer_global_menu(bool enabled) { prefer_global_menu_ = enabled; }
    bool is_prefer_global_menu() const { return prefer_global_menu_; }

    Vector2 _get_minimum_size() const override;
    void _gui_input(const Ref<InputEvent>& event) override;
    void _shortcut_input(const Ref<InputEvent>& event) override;

protected:
    static void _bind_methods();

private:
    bool flat_ = false;
    bool prefer_global_menu_ = true;
};

} // namespace godot
