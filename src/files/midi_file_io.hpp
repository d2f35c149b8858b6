// The engine class that stands for Standard MIDI Files. It is registered, but offers scripts nothing: the
// work is done by files/midi_import.hpp and files/midi_export.hpp, and reached through FileIO.
#pragma once

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace wh {

class MIDIFileIO : public godot::Object {
    GDCLASS(MIDIFileIO, godot::Object)

protected:
    static void _bind_methods() {}
};

} // namespace wh
