// A stream whose frames the program pushes while it plays.
#pragma once

#include <godot_cpp/classes/audio_stream.hpp>

namespace godot {

class AudioStreamGenerator : public AudioStream {
    ENGINE_CLASS(AudioStreamGenerator, AudioStream)

public:
    void set_mix_rate(float hertz) { mix_rate_ = hertz; }
    float get_mix_rate() const { return mix_rate_; }
    void set_buffer_length(float seconds) { buffer_length_ = seconds; }
    float get_buffer_length() const { return buffer_length_; }

protected:
    static void _bind_methods();

private:
    float mix_rate_ = 44100;
    float buffer_length_ = 0.5f;
};

} // namespace godot
