// The node that the window finds by the name "UserSettings": it turns keys into commands and holds the
// transpose of the MIDI input.
#pragma once

#include "nodes/keymap.hpp"

#include <godot_cpp/classes/node.hpp>

namespace wh::nodes {

class UserSettings : public godot::Node {
    GDCLASS(UserSettings, godot::Node)

public:
    /// The window names the keymap that it means. This project has just the one.
    godot::Ref<KeymapEntry> get_keymap_entry(int64_t command, int64_t keymap) const;
    /// Emits `command_requested` when the event is the press of a bound key.
    void process_key_event(const godot::Ref<godot::InputEventKey>& event, int64_t keymap);

    /// In semitones.
    int64_t get_midi_in_transpose() const { return midi_in_transpose_; }
    void set_midi_in_transpose(int64_t semitones) { midi_in_transpose_ = semitones; }

protected:
    static void _bind_methods();

private:
    int64_t midi_in_transpose_ = 0;
};

} // namespace wh::nodes
