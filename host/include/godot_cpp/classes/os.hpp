// The operating system: sleeping, the user's folder and the MIDI inputs.
#pragma once

#include <godot_cpp/core/class_db.hpp>

namespace godot {

class OS : public Object {
    ENGINE_CLASS(OS, Object)

public:
    static OS* get_singleton();

    /// These sleep in real time, whatever the engine's clock has been set to.
    void delay_msec(int32_t msec) const;

    void open_midi_inputs();
};

} // namespace godot
