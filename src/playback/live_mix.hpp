// What the audio thread makes of each block: the synthesizer through the mix, the meters' peaks and the
// metronome click.
//
// It never waits for the song's gate and holds it only to copy a few values. So an edit doesn't wait for a
// block, and the sound goes on, with the settings it last saw, while a song is loading.
#pragma once

#include "playback/mix.hpp"

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

namespace wh {

class Synthesizer;

/// The largest magnitudes in a block. Atomic: the audio thread writes them and the window reads them.
struct Peak {
    std::atomic<float> left = 0.0f;
    std::atomic<float> right = 0.0f;
};

class LiveMix {
public:
    /// `click` holds 16-bit little-endian stereo frames.
    LiveMix(Synthesizer& synthesizer, std::span<const uint8_t> click);

    /// Takes up the song's settings and a metronome beat, unless a writer holds the gate.
    void follow_song();

    /// The next `frames`, valid until the next call; empty if the synthesizer has failed.
    std::span<const StereoFrame> render(size_t frames);

    /// Whether the synthesizer has given nothing audible for a second.
    bool is_quiet() const { return quiet_frames_ >= frames_per_second; }

    /// The master peak leaves the click out.
    Peak output_peek_master;
    std::array<Peak, synth_channel_count> output_peek_channels;

private:
    void exchange_delay_positions();
    bool synthesize(size_t frames);
    void measure(std::span<const StereoFrame> output);
    void add_click(std::span<StereoFrame> output);

    Synthesizer& synthesizer_;
    MixSettings settings_;
    ChannelBlocks blocks_;
    size_t quiet_frames_ = 0;
    Mixer mixer_;
    /// The positions as we last left them in the song.
    DelayPositions published_;

    std::vector<StereoFrame> click_;
    /// What is still to sound of `click_`.
    std::span<const StereoFrame> click_rest_;
};

/// Sets the song's delay positions so that the live echo starts afresh. Main thread only.
void restart_live_echo();

} // namespace wh
