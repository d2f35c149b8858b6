// The queue of stereo frames between the program and the sound output.
#pragma once

#include <godot_cpp/classes/audio_stream_playback_resampled.hpp>
#include <godot_cpp/variant/packed_vector2_array.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <memory>

namespace host {
class FrameQueue;
} // namespace host

namespace godot {

/// Any one thread at a time may push. It stays valid after its player is gone, but nothing drains it then.
class AudioStreamGeneratorPlayback : public AudioStreamPlaybackResampled {
    ENGINE_CLASS(AudioStreamGeneratorPlayback, AudioStreamPlaybackResampled)

public:
    /// False when there is no room.
    bool push_frame(const Vector2& frame);
    int32_t get_frames_available() const;
    /// How often the output found too few frames.
    int32_t get_skips() const;

private:
    friend class AudioStreamPlayer;

    std::shared_ptr<host::FrameQueue> queue_;
};

} // namespace godot
