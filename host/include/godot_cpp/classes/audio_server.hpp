// The sound server: which driver plays the sound.
#pragma once

#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class AudioServer : public Object {
    ENGINE_CLASS(AudioServer, Object)

public:
    static AudioServer* get_singleton();

    /// "PulseAudio" or "ALSA", or "Dummy" when no sound is heard.
    String get_driver_name() const;

protected:
    static void _bind_methods();
};

} // namespace godot
