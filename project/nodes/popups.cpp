/*
 * Helpers that add submenus and radio items to a menu and open it at the pointer.
 */
#include "nodes/popups.hpp"

#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/core/memory.hpp>
#include <godot_cpp/variant/rect2i.hpp>

using namespace godot;

namespace wh::nodes {

PopupMenu& add_submenu(PopupMenu& parent, const String& label, const Callable& on_chosen) {
    PopupMenu* submenu = memnew(PopupMenu);
    submenu->connect("id_pressed", on_chosen);
    parent.add_submenu_node_item(label, submenu);
    return *submenu;
}

void add_choice(PopupMenu& menu, const String& label, int32_t id, bool chosen) {
    menu.add_radio_check_item(label, id);
    // The item just added is the last one; its id can't serve here, as this call takes an index.
    menu.set_item_checked(menu.get_item_count() - 1, chosen);
}

void popup_at_pointer(PopupMenu& menu) {
    // The menu must be in the tree already, or there is no root to ask.
    const Vector2i pointer(menu.get_tree()->get_root()->get_mouse_position());
    menu.popup_on_parent(Rect2i(pointer, Vector2i()));
}

} // namespace wh::nodes
