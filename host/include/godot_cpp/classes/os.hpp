// The operating system: its name, sleeping and the MIDI inputs.
#pragma once

#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class OS : public Object {
    ENGINE_CLASS(OS, Object)

public:
    static OS* get_singleton();

    /// "Linux": the only system that the stand-in runs on.
    String get_name() const;

    /// These sleep in real time, whatever the engine's clock has been set to.
    void delay_msec(int32_t msec) const;

    /// On Linux with the Dummy sound driver, the engine crashes here.
    void open_midi_inputs();
};

} // namespace godot
