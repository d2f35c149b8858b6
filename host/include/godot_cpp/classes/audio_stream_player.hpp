// The node that connects an `AudioStreamGenerator` to the sound output.
#pragma once

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/ref.hpp>

namespace godot {

class AudioStream;
class AudioStreamGeneratorPlayback;
class AudioStreamPlayback;

/// Main thread only: another thread keeps a `Ref` to the playback, not a pointer to the player.
class AudioStreamPlayer : public Node {
    ENGINE_CLASS(AudioStreamPlayer, Node)

public:
    AudioStreamPlayer();
    ~AudioStreamPlayer() override;

    void set_stream(const Ref<AudioStream>& stream);
    Ref<AudioStream> get_stream() const;
    /// Starts playing on entering the tree.
    void set_autoplay(bool enable) { autoplay_ = enable; }
    bool is_autoplay_enabled() const { return autoplay_; }

    void play(float from_position = 0);
    void stop();
    bool is_playing() const;
    bool has_stream_playback() { return is_playing(); }
    /// Null, and an error, while the player is stopped.
    Ref<AudioStreamPlayback> get_stream_playback();

protected:
    static void _bind_methods();
    void _notification(int what);

private:
    Ref<AudioStream> stream_;
    Ref<AudioStreamGeneratorPlayback> playback_;
    bool autoplay_ = false;
};

} // namespace godot
