// The engine's menu bar, whose item ids are commands, and the keys that it and the tooltips show.
#include "editing/editing.hpp"
#include "files/file_io.hpp"
#include "window/my_gui.hpp"

#include <godot_cpp/classes/input_event_key.hpp>
#include <godot_cpp/classes/menu_bar.hpp>
#include <godot_cpp/classes/popup_menu.hpp>
#include <godot_cpp/classes/shortcut.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include <initializer_list>
#include <utility>

using namespace godot;

namespace wh {
namespace {

// Shares the File menu's ids with the commands, so it must differ from each command in that menu,
// or `enable_item` could find the wrong item.
constexpr int32_t recent_item_id = 1000;

struct MenuItem {
    const char* label = nullptr;
    WH_Command command = WH_Command_None;
};

// Its null label is what makes `add_items` put in a separator.
constexpr MenuItem separator;

void add_items(PopupMenu& menu, std::initializer_list<MenuItem> items) {
    for (const MenuItem& item : items) {
        if (item.label) {
            menu.add_item(item.label, item.command);
        } else {
            menu.add_separator();
        }
    }
}

// A null menu is ignored. The id must be in the menu, because the -1 that `get_item_index` gives
// for an absent one isn't caught here.
void enable_item(PopupMenu* menu, int32_t id, bool enabled) {
    if (menu) {
        menu->set_item_disabled(menu->get_item_index(id), !enabled);
    }
}

} // namespace

// The history is loaded first because `refresh_recent_menu` fills the Recent submenu from it.
// Without a MenuBar no menu is made, and `apply_keymap_shortcuts` tests for that case.
void MyGui::build_menu_bar() {
    file_io->load_editor_history();
    main_menu_bar = Object::cast_to<MenuBar>(get_node_or_null(theme_properties.main_menu_bar_path));
    if (!main_menu_bar) {
        WARN_PRINT("There are no menus: main_menu_bar_path does not lead to a MenuBar");
        return;
    }
    recent_menu = memnew(PopupMenu);
    recent_menu->set_name("Recent");
    // Connected by index, not by id as the other menus are: these items are paths, not commands,
    // and must not reach `exe_command`.
    recent_menu->connect("index_pressed", callable_mp(this, &MyGui::on_recent_index_pressed));

    file_menu = add_menu("File");
    add_items(*file_menu, {{"New", WH_Command_File_New}, {"Open...", WH_Command_File_Open}});
    // Items appear in the order they are added, so the list is split in two to place Recent
    // between Open and Save.
    file_menu->add_submenu_node_item("Recent", recent_menu, recent_item_id);
    add_items(*file_menu, {{"Save", WH_Command_File_Save},
                           {"Save As...", WH_Command_File_SaveAs},
                           separator,
                           {"Import MIDI...", WH_Command_File_ImportMIDI},
                           {"Export MIDI...", WH_Command_File_ExportMIDI},
                           separator,
                           {"Render", WH_Command_File_Render}});
    edit_menu = add_menu("Edit");
    add_items(*edit_menu, {{"Undo", WH_Command_Edit_Undo},
                           {"Redo", WH_Command_Edit_Redo},
                           separator,
                           {"Copy", WH_Command_Edit_Copy},
                           {"Cut", WH_Command_Edit_Cut},
                           {"Quantize", WH_Command_Edit_QuantizeSelection},
                           separator,
                           {"Settings...", WH_Command_Edit_OpenSettingsWindow}});
    help_menu = add_menu("Help");
    add_items(*help_menu, {{"About", WH_Command_Help_OpenAboutWindow}});

    // Both calls need the menus made above: the first greys out an item of the File menu, the
    // second looks through all three.
    refresh_recent_menu();
    apply_keymap_shortcuts();
    // The song was loaded before the hooks could reach the window, so the items start out as it left them.
    update_undo_redo_items();
    // Makes the next `update_menu_items` set the items that depend on a selection.
    edit_menu_dirty = true;
}

// The node's name is the title that the MenuBar shows. Each item's id is its command, so
// `id_pressed` can go straight to `exe_command`. The bar owns the menu as its child.
PopupMenu* MyGui::add_menu(const char* title) {
    PopupMenu* menu = memnew(PopupMenu);
    menu->set_name(title);
    menu->connect("id_pressed", callable_mp(this, &MyGui::exe_command));
    main_menu_bar->add_child(menu);
    return menu;
}

void MyGui::refresh_recent_menu() {
    if (!recent_menu) {
        return;
    }
    const Array paths = file_io->recent_files();
    recent_menu->clear();
    // Items are added in the order of `recent_files`, since `on_recent_index_pressed` uses an
    // item's index to look up its path.
    for (int64_t index = 0; index < paths.size(); ++index) {
        const String path = paths[index];
        recent_menu->add_item(path);
    }
    enable_item(file_menu, recent_item_id, !paths.is_empty());
}

void MyGui::on_recent_index_pressed(int32_t index) {
    const Array paths = file_io->recent_files();
    // The list is read afresh, so it may be shorter than when the menu was filled. With three
    // paths, index 3 stops here with an error.
    ERR_FAIL_INDEX(index, paths.size());
    const String path = paths[index];
    replace_song({SongReplacement::Kind::OpenRecent, path});
}

// The cursor counts the entries that can be undone. With five entries, a cursor of 5 allows only
// undo, 0 only redo, and 3 both.
void MyGui::update_undo_redo_items() {
    const EditContext& log = edit_context();
    enable_item(edit_menu, WH_Command_Edit_Undo, log.undo_cursor > 0);
    enable_item(edit_menu, WH_Command_Edit_Redo, log.undo_cursor < std::ssize(log.undo_stack));
}

void MyGui::update_menu_items() {
    // Runs every frame, but the selection is looked up only after something has set the flag,
    // which is cleared here.
    if (std::exchange(edit_menu_dirty, false)) {
        const bool has_selection = editing_page_has_selection();
        for (const auto command :
             {WH_Command_Edit_Copy, WH_Command_Edit_Cut, WH_Command_Edit_QuantizeSelection}) {
            enable_item(edit_menu, command, has_selection);
        }
    }
}

void MyGui::apply_keymap_shortcuts() {
    if (!user_settings || !main_menu_bar) {
        return;
    }
    for (int32_t command = WH_Command_None + 1; command < command_count; ++command) {
        // The Variant must outlive `entry`: a raw pointer holds no reference, so a
        // reference-counted entry could be freed while in use.
        const Variant held_entry = user_settings->call("get_keymap_entry", command);
        Object* entry = held_entry;
        if (!entry) {
            continue;
        }
        const Ref<Shortcut> shortcut = entry->call("get_shortcut");
        for (PopupMenu* menu : {file_menu, edit_menu, help_menu}) {
            // A command is usually absent from some of the menus, and `get_item_index` then gives
            // -1.
            if (const int32_t index = menu->get_item_index(command); index >= 0) {
                menu->set_item_shortcut(index, shortcut);
            }
        }
    }
}

// Gives the text unchanged where there is no settings node, no bound entry or no key event.
// Otherwise, with Ctrl+Z bound, "Undo" becomes "Undo (Ctrl+Z)", while a text that contains `_KEY_`
// gets "(Ctrl+Z)" in that place instead of at its end.
String MyGui::get_tooltip_with_shortcut(const String& text, WH_Command command) {
    if (!user_settings) {
        return text;
    }
    const Variant held_entry = user_settings->call("get_keymap_entry", int32_t{command}, editor_keymap);
    Object* entry = held_entry;
    if (!entry || !entry->get("bound").booleanize()) {
        return text;
    }
    const Ref<InputEventKey> event = entry->call("get_input_key_event");
    if (event.is_null()) {
        return text;
    }
    const String key = "(" + event->as_text_keycode() + ")";
    return text.contains("_KEY_") ? text.replace("_KEY_", key) : text + String(" ") + key;
}

} // namespace wh
