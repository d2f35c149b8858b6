// The shapes in which audio passes from the synthesizer through the mix to the stream or a file.
#pragma once

#include "editing/musical_time.hpp"

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace wh {

constexpr size_t synth_channel_count = 128;
using ChannelSet = std::bitset<synth_channel_count>;

/// Full scale is 1.
struct StereoFrame {
    float left = 0.0f;
    float right = 0.0f;

    bool operator==(const StereoFrame&) const = default;
};

/// One MIDI channel's block: its dry sound, reverb and chorus added together.
struct ChannelBlock {
    std::vector<float> left;
    std::vector<float> right;
};

/// By MIDI channel. A channel that was not asked for is empty.
using ChannelBlocks = std::array<ChannelBlock, synth_channel_count>;

/// Gives `channels` that many frames of silence. It allocates only for a longer block than ever before.
inline void fill_with_silence(ChannelBlocks& blocks, const ChannelSet& channels, size_t frames) {
    for (size_t channel = 0; channel < channels.size(); ++channel) {
        blocks[channel].left.assign(channels[channel] ? frames : 0, 0.0f);
        blocks[channel].right.assign(channels[channel] ? frames : 0, 0.0f);
    }
}

} // namespace wh
