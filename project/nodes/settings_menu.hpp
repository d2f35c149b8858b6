// Edit > Settings: the transpose of the MIDI input and the list of keys.
#pragma once

#include <godot_cpp/classes/popup_menu.hpp>

namespace wh::nodes {

class UserSettings;

class SettingsMenu : public godot::PopupMenu {
    GDCLASS(SettingsMenu, godot::PopupMenu)

public:
    void open();

protected:
    static void _bind_methods();

private:
    /// The sibling of that name, or null.
    UserSettings* user_settings() const;
    void add_transposes(int64_t current);
    void add_keys();
    void on_transpose_chosen(int32_t id);
    void on_command_chosen(int32_t command);
};

} // namespace wh::nodes
