/*
 * Fills a menu with the MIDI transposes and the commands by topic, and passes what is chosen to
 * the `UserSettings` node beside it. It keeps no state of its own: `open` reads the settings and
 * the key table anew each time.
 */
#include "nodes/settings_menu.hpp"

#include "nodes/library.hpp"
#include "nodes/popups.hpp"
#include "nodes/user_settings.hpp"

#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include <cstdlib>
#include <map>

using namespace godot;

namespace wh::nodes {
namespace {

constexpr int32_t octave = 12;
/// Item ids can't be negative, so a transpose's id is its distance from the lowest.
constexpr int32_t widest_transpose = 3 * octave;

} // namespace

void SettingsMenu::open() {
    const UserSettings* settings = user_settings();
    ERR_FAIL_NULL(settings);
    clear(true);
    add_transposes(settings->get_midi_in_transpose());
    add_keys();
    popup_at_pointer(*this);
}

UserSettings* SettingsMenu::user_settings() const {
    // The path is relative to this menu, so both nodes need the same parent, and the other one
    // exactly this name.
    return Object::cast_to<UserSettings>(get_node_or_null(NodePath("../UserSettings")));
}

void SettingsMenu::add_transposes(int64_t current) {
    PopupMenu& menu =
        add_submenu(*this, "MIDI Input Transpose", callable_mp(this, &SettingsMenu::on_transpose_chosen));
    for (int32_t semitones = widest_transpose; semitones >= -widest_transpose; --semitones) {
        // Lists each semitone within an octave, then whole octaves only: -11 to 11, and 12, 24 and
        // 36 either way, 29 items in all.
        if (std::abs(semitones) < octave || semitones % octave == 0) {
            const String label = String(semitones > 0 ? "+" : "") + String::num_int64(semitones);
            // Shifted by 36, -36 has id 0, +2 has 38 and +36 has 72; `on_transpose_chosen` takes
            // the 36 off again.
            add_choice(menu, label, semitones + widest_transpose, semitones == current);
        }
    }
}

/// A command is named "Topic/Action". Each topic gets a submenu, as one list would not fit the window.
void SettingsMenu::add_keys() {
    const Callable on_chosen = callable_mp(this, &SettingsMenu::on_command_chosen);
    PopupMenu& keys = add_submenu(*this, "Keys", on_chosen);
    std::map<String, PopupMenu*> topics;
    for (const KeyBinding& binding : key_bindings()) {
        const auto command = static_cast<int32_t>(command_value(binding.command));
        const String name = controller.text("WH_Command_string", command);
        const String topic = name.get_slice("/", 0);
        // A reference to the map's slot, so the submenu made below is found again by the topic's
        // next command.
        PopupMenu*& menu = topics[topic];
        if (!menu) {
            menu = &add_submenu(keys, topic, on_chosen);
        }
        // A command with two keys has two rows, such as Redo. The second is skipped, and the
        // shortcut shown is that of the first.
        if (menu->get_item_index(command) < 0) {
            menu->add_item(name.get_slice("/", 1), command);
            menu->set_item_shortcut(menu->get_item_count() - 1,
                                    KeymapEntry::of_command(command)->get_shortcut());
        }
    }
}

void SettingsMenu::on_transpose_chosen(int32_t id) {
    user_settings()->set_midi_in_transpose(id - widest_transpose);
}

void SettingsMenu::on_command_chosen(int32_t command) {
    // Emits on the settings node, so a listener there gets a menu choice through the same signal
    // as a key press.
    user_settings()->emit_signal("command_requested", command);
}

void SettingsMenu::_bind_methods() {
    ClassDB::bind_method(D_METHOD("open"), &SettingsMenu::open);
}

} // namespace wh::nodes
