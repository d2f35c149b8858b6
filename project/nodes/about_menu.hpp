// Help > About: the program's name and version.
#pragma once

#include <godot_cpp/classes/popup_menu.hpp>

namespace wh::nodes {

class AboutMenu : public godot::PopupMenu {
    GDCLASS(AboutMenu, godot::PopupMenu)

public:
    void open();

protected:
    static void _bind_methods();
};

} // namespace wh::nodes
