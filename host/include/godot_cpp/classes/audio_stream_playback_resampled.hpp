// The base of the playbacks that have a sample rate of their own.
#pragma once

#include <godot_cpp/classes/audio_stream_playback.hpp>

namespace godot {

class AudioStreamPlaybackResampled : public AudioStreamPlayback {
    ENGINE_CLASS(AudioStreamPlaybackResampled, AudioStreamPlayback)
};

} // namespace godot
