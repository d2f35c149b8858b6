/*
 * Keeps the table of keys and commands, and wraps single rows of it for scripts. `key_bindings`
 * gives the whole table for matching key events and filling menus, while `KeymapEntry::of_command`
 * finds the row of one command and builds an event or a shortcut from it on request. Commands are
 * named by constants of the library and turned into values only when they are compared. Entries
 * point into the table, which is constant and lasts as long as the library.
 */
#include "nodes/keymap.hpp"

#include "nodes/library.hpp"

#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/array.hpp>

#include <algorithm>

using namespace godot;

namespace wh::nodes {
namespace {

// Rows may share a key if their modifiers differ: Z alone sets the ideal view, Ctrl+Z undoes and
// Ctrl+Shift+Z redoes. A command with two keys has its preferred one first, so Redo is shown as
// Ctrl+Shift+Z and not as Ctrl+Y.
constexpr KeyBinding bindings[] = {
    {.command = "Command_Player_TogglePlay", .key = KEY_SPACE},
    {.command = "Command_Player_ToggleRecord", .key = KEY_R},
    {.command = "Command_Player_ToggleLoop", .key = KEY_L},
    {.command = "Command_Navigate_BeginningPage", .key = KEY_HOME},
    {.command = "Command_Navigate_Beginning", .key = KEY_HOME, .ctrl = true},

    {.command = "Command_MouseTool_SetDraw", .key = KEY_D},
    {.command = "Command_MouseTool_SetErase", .key = KEY_E},
    {.command = "Command_MouseTool_SetMovePlayhead", .key = KEY_P},
    {.command = "Command_MouseTool_SetLoop", .key = KEY_O},
    {.command = "Command_MouseTool_SetEditVelocity", .key = KEY_V},
    {.command = "Command_MouseTool_SetPageSplit", .key = KEY_S},

    {.command = "Command_Edit_Undo", .key = KEY_Z, .ctrl = true, .repeats = true},
    {.command = "Command_Edit_Redo", .key = KEY_Z, .ctrl = true, .shift = true, .repeats = true},
    {.command = "Command_Edit_Redo", .key = KEY_Y, .ctrl = true, .repeats = true},
    {.command = "Command_Edit_Copy", .key = KEY_C, .ctrl = true},
    {.command = "Command_Edit_Cut", .key = KEY_X, .ctrl = true},
    {.command = "Command_Edit_Paste", .key = KEY_V, .ctrl = true},
    {.command = "Command_Edit_Delete", .key = KEY_DELETE},
    {.command = "Command_Edit_Delete", .key = KEY_BACKSPACE},
    {.command = "Command_Select_Clear", .key = KEY_A, .ctrl = true, .shift = true},
    {.command = "Command_Edit_MoveNotesUpPitch", .key = KEY_UP, .repeats = true},
    {.command = "Command_Edit_MoveNotesDownPitch", .key = KEY_DOWN, .repeats = true},
    {.command = "Command_Edit_MoveNotesUpOctave", .key = KEY_UP, .shift = true},
    {.command = "Command_Edit_MoveNotesDownOctave", .key = KEY_DOWN, .shift = true},
    {.command = "Command_Edit_QuantizeSelection", .key = KEY_Q},
    {.command = "Command_Edit_ToggleGridSnap", .key = KEY_G},
    {.command = "Command_Edit_ToggleAllSelectable", .key = KEY_A},

    {.command = "Command_View_Follow", .key = KEY_F},
    {.command = "Command_View_SetIdeal", .key = KEY_Z},
    {.command = "Command_CommandWindow_Open", .key = KEY_P, .ctrl = true},

    {.command = "Command_File_New", .key = KEY_N, .ctrl = true},
    {.command = "Command_File_Open", .key = KEY_O, .ctrl = true},
    {.command = "Command_File_Save", .key = KEY_S, .ctrl = true},
    {.command = "Command_File_SaveAs", .key = KEY_S, .ctrl = true, .shift = true},
    {.command = "Command_File_ImportMIDI", .key = KEY_I, .ctrl = true},
    {.command = "Command_File_ExportMIDI", .key = KEY_E, .ctrl = true},
    {.command = "Command_File_Render", .key = KEY_R, .ctrl = true},
};

} // namespace

// Ctrl and Shift must be equal, not merely present, or Ctrl+Shift+Z would also match Undo. Whether
// the event is a press, a release or a repeat is not looked at, nor is `repeats`; the caller has
// to tell these apart.
bool KeyBinding::matches(const InputEventKey& event) const {
    return event.get_keycode() == key && event.is_ctrl_pressed() == ctrl &&
           event.is_shift_pressed() == shift && !event.is_alt_pressed();
}

std::span<const KeyBinding> key_bindings() {
    return bindings;
}

Ref<KeymapEntry> KeymapEntry::of_command(int64_t command) {
    // Linear search that resolves each row's name on the way and stops at the first match.
    const KeyBinding* found = std::ranges::find(
        bindings, command, [](const KeyBinding& binding) { return command_value(binding.command); });
    Ref<KeymapEntry> entry;
    entry.instantiate();
    // A command without a row still gets an entry, one that is not bound, so callers can use the
    // result without a null check.
    entry->binding_ = found != std::end(bindings) ? found : nullptr;
    return entry;
}

// Builds a new event for each call, so a caller that changes its copy does not touch the table or
// another caller's event.
Ref<InputEventKey> KeymapEntry::get_input_key_event() const {
    Ref<InputEventKey> event;
    if (binding_) {
        event.instantiate();
        event->set_keycode(binding_->key);
        event->set_ctrl_pressed(binding_->ctrl);
        event->set_shift_pressed(binding_->shift);
    }
    return event;
}

Ref<Shortcut> KeymapEntry::get_shortcut() const {
    Ref<Shortcut> shortcut;
    // An unbound command gives null and not a shortcut with an empty list of events.
    if (binding_) {
        Array events;
        events.push_back(get_input_key_event());
        shortcut.instantiate();
        shortcut->set_events(events);
    }
    return shortcut;
}

void KeymapEntry::_bind_methods() {
    ClassDB::bind_method(D_METHOD("is_bound"), &KeymapEntry::is_bound);
    ClassDB::bind_method(D_METHOD("get_input_key_event"), &KeymapEntry::get_input_key_event);
    ClassDB::bind_method(D_METHOD("get_shortcut"), &KeymapEntry::get_shortcut);
    // The empty setter name makes the property read-only for scripts.
    ADD_PROPERTY(PropertyInfo(Variant::BOOL, "bound"), "", "is_bound");
}

} // namespace wh::nodes
