/*
 * Rebuilds a two-line menu at each opening, from the project's configured name and the library's
 * version string, and shows it at the pointer.
 */
#include "nodes/about_menu.hpp"

#include "nodes/library.hpp"
#include "nodes/popups.hpp"

#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/core/class_db.hpp>

using namespace godot;

namespace wh::nodes {

void AboutMenu::open() {
    const String name = ProjectSettings::get_singleton()->get_setting("application/config/name");
    // Without this, each opening would add the two items again.
    clear();
    add_item(name);
    add_item("Version " + controller.text("version_string"));
    popup_at_pointer(*this);
}

void AboutMenu::_bind_methods() {
    ClassDB::bind_method(D_METHOD("open"), &AboutMenu::open);
}

} // namespace wh::nodes
