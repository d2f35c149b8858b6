// The mix of the instruments' channels, the delay unit and the master volume, which the audio thread and the
// WAV render share. It works on a copy of the song's settings, so it runs without the song's gate.
#pragma once

#include "playback/audio.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace wh {

struct MixSettings {
    /// An instrument. Two on one channel make it twice as loud.
    struct Strip {
        size_t channel = 0;
        float delay_send = 0.0f;
    };

    std::vector<Strip> strips;
    /// The channels of the strips.
    ChannelSet channels;
    float master_volume = 0.0f;
    float delay_amount = 0.0f;
    float delay_feedback = 0.0f;
    /// Only tells whether the delay is on: the echo time is the distance between the two positions.
    float delay_time = 0.0f;

    /// Copies the song's values. Off the main thread it needs the reader side of the gate.
    void read_song();

    /// Returns the fewest synthesizer groups in which only channels that are mixed alike fall together, and
    /// keeps the strips of one channel for each group. Reverb and chorus are linear, so the mix sounds the
    /// same.
    size_t fold_into_groups();
};

/// Frames into the delay line. A read position outside the line reads silence.
struct DelayPositions {
    int64_t playback_pos = 0;
    int64_t append_pos = 0;

    /// Where an echo of `seconds` starts, with nothing to hear yet.
    static DelayPositions at_start(float seconds);

    bool operator==(const DelayPositions&) const = default;
};

class Mixer {
public:
    static constexpr int64_t delay_line_frames = 10 * frames_per_second;

    /// Mixes the first `frames` of the strips' blocks, without clipping. The result is valid until the next
    /// call.
    std::span<StereoFrame> mix(const MixSettings& settings, const ChannelBlocks& blocks, size_t frames);

    DelayPositions positions;

private:
    void add_strip(const MixSettings::Strip& strip, const ChannelBlock& block);
    void add_echo(const MixSettings& settings);

    std::vector<StereoFrame> delay_line_ = std::vector<StereoFrame>(delay_line_frames);
    std::vector<StereoFrame> output_;
    std::vector<StereoFrame> send_;
};

} // namespace wh
