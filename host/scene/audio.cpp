/*
 * Plays sound that scripts generate frame by frame. A player's `play` makes a playback with a
 * fresh frame queue and hands that queue to the shared mixer; the caller then fetches the playback
 * and pushes frames into it. `stop` takes the queue out of the mixer and drops the playback.
 * Holding a playback is what counts as playing, so a new stream, a restart and leaving the tree go
 * through `stop`.
 */
#include "core/text.hpp"
#include "scene/properties.hpp"
#include "scene/services.hpp"

#include <godot_cpp/classes/audio_server.hpp>
#include <godot_cpp/classes/audio_stream_generator.hpp>
#include <godot_cpp/classes/audio_stream_generator_playback.hpp>
#include <godot_cpp/classes/audio_stream_player.hpp>

using host::services;

namespace godot {
namespace {

// Bounds the queue that `play` allocates: at 44100 Hz, 10 seconds are 441000 frames.
constexpr float longest_buffer_seconds = 10;

} // namespace

String AudioServer::get_driver_name() const {
    return host::from_utf8(services().platform.sound_driver().name);
}

void AudioServer::_bind_methods() {
    ClassDB::bind_method(D_METHOD("get_driver_name"), &AudioServer::get_driver_name);
}

void AudioStreamGenerator::_bind_methods() {
    using Self = AudioStreamGenerator;
    host::bind_property(Variant::FLOAT, "mix_rate", &Self::set_mix_rate, &Self::get_mix_rate);
    host::bind_property(Variant::FLOAT, "buffer_length", &Self::set_buffer_length, &Self::get_buffer_length);
}

// Passes the frame as a span of length one. False without a queue, which `AudioStreamPlayer::play`
// supplies.
bool AudioStreamGeneratorPlayback::push_frame(const Vector2& frame) {
    return queue_ && queue_->push({&frame, 1});
}

int32_t AudioStreamGeneratorPlayback::get_frames_available() const {
    return queue_ ? static_cast<int32_t>(queue_->room()) : 0;
}

int32_t AudioStreamGeneratorPlayback::get_skips() const {
    return queue_ ? queue_->skips() : 0;
}

AudioStreamPlayer::AudioStreamPlayer() = default;
AudioStreamPlayer::~AudioStreamPlayer() = default;

void AudioStreamPlayer::set_stream(const Ref<AudioStream>& stream) {
    // The running queue was sized for the old stream, so it ends here; the new stream is silent
    // until `play`.
    stop();
    stream_ = stream;
}

Ref<AudioStream> AudioStreamPlayer::get_stream() const {
    return stream_;
}

// The argument is ignored. The checks come before `stop`, so a refused call leaves the current
// playback running.
void AudioStreamPlayer::play(float) {
    if (stream_.is_null()) {
        return;
    }
    ERR_FAIL_COND_MSG(!is_inside_tree(), "A player must be inside the tree to play.");
    const auto* generator = cast_to<AudioStreamGenerator>(stream_.ptr());
    ERR_FAIL_COND_MSG(!generator || generator->get_mix_rate() != host::Mixer::rate,
                      "Only a generator at 44100 Hz can be played.");
    const float seconds = generator->get_buffer_length();
    // Written as a negated range so that NaN, which fails both comparisons, is refused before the
    // cast to `size_t`.
    ERR_FAIL_COND_MSG(!(seconds > 0 && seconds <= longest_buffer_seconds),
                      "The buffer length is out of range.");
    stop();
    playback_.instantiate();
    // Cut to whole frames: 0.5 seconds give 22050. A script that still holds the playback after
    // `stop` keeps this queue, but the mixer no longer has it.
    playback_->queue_ = std::make_shared<host::FrameQueue>(static_cast<size_t>(seconds * host::Mixer::rate));
    services().mixer.add(playback_->queue_);
}

void AudioStreamPlayer::stop() {
    if (playback_.is_valid()) {
        // Comes before `unref`, since the queue is reached through the playback.
        services().mixer.remove(playback_->queue_);
        playback_.unref();
    }
}

bool AudioStreamPlayer::is_playing() const {
    return playback_.is_valid();
}

Ref<AudioStreamPlayback> AudioStreamPlayer::get_stream_playback() {
    ERR_FAIL_COND_V_MSG(playback_.is_null(), Ref<AudioStreamPlayback>(), "The player is not playing.");
    return playback_;
}

void AudioStreamPlayer::_notification(int what) {
    if (what == NOTIFICATION_ENTER_TREE && autoplay_) {
        play();
    } else if (what == NOTIFICATION_EXIT_TREE) {
        stop();
    }
}

void AudioStreamPlayer::_bind_methods() {
    using Self = AudioStreamPlayer;
    host::bind_property(Variant::OBJECT, "stream", &Self::set_stream, &Self::get_stream);
    host::bind_property(Variant::BOOL, "autoplay", &Self::set_autoplay, &Self::is_autoplay_enabled,
                        {.getter = "is_autoplay_enabled"});
    ClassDB::bind_method(D_METHOD("is_playing"), &Self::is_playing);
}

} // namespace godot
