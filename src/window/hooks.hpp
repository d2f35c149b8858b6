// What the layers below call in the window, for the extension's entry point to hand to them. Each does
// nothing while no window is ready.
#pragma once

namespace godot {
class String;
} // namespace godot

namespace wh {

struct EditRecord;

void my_gui_on_edit_applied(const EditRecord& edit);
void my_gui_request_title_update();
void my_gui_on_song_loaded();
void my_gui_update_undo_redo_items();
void my_gui_refresh_recent_menu();
void my_gui_set_camera_to_ideal_state();
void my_gui_show_message(const godot::String& line);

} // namespace wh
