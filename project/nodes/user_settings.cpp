/*
 * Looks up a key press in the fixed table of bindings and sends the command it finds out as the
 * signal `command_requested`, so the code that carries out a command has to listen for it. The
 * keymap arguments are accepted but change nothing.
 */
#include "nodes/user_settings.hpp"

#include "nodes/library.hpp"

#include <godot_cpp/classes/viewport.hpp>
#include <godot_cpp/core/class_db.hpp>

#include <algorithm>

using namespace godot;

namespace wh::nodes {
namespace {

constexpr int64_t editor_keymap = 1;

} // namespace

Ref<KeymapEntry> UserSettings::get_keymap_entry(int64_t command, int64_t /*keymap*/) const {
    return KeymapEntry::of_command(command);
}

void UserSettings::process_key_event(const Ref<InputEventKey>& event, int64_t /*keymap*/) {
    // `get_viewport()` below needs the node to be in the tree.
    if (event.is_null() || !event->is_pressed() || !is_inside_tree()) {
        return;
    }
    const std::span<const KeyBinding> bindings = key_bindings();
    const auto binding =
        std::ranges::find_if(bindings, [&](const KeyBinding& each) { return each.matches(*event.ptr()); });
    if (binding == bindings.end()) {
        return;
    }
    // An unhandled key would go on to the menus' shortcuts, which would run the command again.
    get_viewport()->set_input_as_handled();
    // By now the echoes of a held key are marked as handled even if its binding doesn't repeat, so
    // holding such a key gives one command and no echo reaches the menus.
    if (binding->repeats || !event->is_echo()) {
        emit_signal("command_requested", command_value(binding->command));
    }
}

void UserSettings::_bind_methods() {
    ClassDB::bind_method(D_METHOD("get_keymap_entry", "command", "keymap"), &UserSettings::get_keymap_entry,
                         DEFVAL(editor_keymap));
    ClassDB::bind_method(D_METHOD("process_key_event", "event", "keymap"), &UserSettings::process_key_event);
    ClassDB::bind_method(D_METHOD("get_midi_in_transpose"), &UserSettings::get_midi_in_transpose);
    ClassDB::bind_method(D_METHOD("set_midi_in_transpose", "semitones"),
                         &UserSettings::set_midi_in_transpose);
    // The property names its setter and getter, so both must be bound before it.
    ADD_PROPERTY(PropertyInfo(Variant::INT, "midi_in_transpose"), "set_midi_in_transpose",
                 "get_midi_in_transpose");
    ADD_SIGNAL(MethodInfo("command_requested", PropertyInfo(Variant::INT, "command")));
    // The window listens for it. These keys are fixed, so it is never emitted.
    ADD_SIGNAL(MethodInfo("keymap_changed"));
}

} // namespace wh::nodes
