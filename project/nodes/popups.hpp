// What the project's pop-up menus share. Each is filled anew whenever it opens.
#pragma once

#include <godot_cpp/classes/popup_menu.hpp>
#include <godot_cpp/variant/callable.hpp>
#include <godot_cpp/variant/string.hpp>

#include <cstdint>

namespace wh::nodes {

/// Adds a submenu, owned by `parent`, that calls `on_chosen` with the id of a pressed item.
godot::PopupMenu& add_submenu(godot::PopupMenu& parent, const godot::String& label,
                              const godot::Callable& on_chosen);

/// Adds one of several alternatives.
void add_choice(godot::PopupMenu& menu, const godot::String& label, int32_t id, bool chosen);

void popup_at_pointer(godot::PopupMenu& menu);

} // namespace wh::nodes
