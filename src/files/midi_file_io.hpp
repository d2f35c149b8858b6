// The engine class that stands for Standard MIDI Files. It is registered, but offers scripts nothing: the
// work is done by files/midi_import.hpp and files/midi_export.hpp, and reached through FileIO.
#pragma once

#include "common/class_reference.hpp"

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/class_db.hpp>

namespace wh {

class MIDIFileIO : public godot::Object {
    GDCLASS(MIDIFileIO, godot::Object)

protected:
    static void _bind_methods() {
        describe_class(get_class_static(), "Stands for Standard MIDI Files, and offers scripts nothing.",
                       "The editor imports and exports MIDI files through its File menu; scripts have no use "
                       "for this class.");
    }
};

} // namespace wh
