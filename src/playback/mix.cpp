/*
 * Sums the instruments' channel blocks into one stereo signal, adds a feedback echo and applies
 * the master volume. Settings are read from the song, may be thinned by `fold_into_groups`, and
 * then serve `Mixer::mix`. The delay line and its two positions carry over between calls, so
 * blocks must be mixed in playing order.
 */
#include "playback/mix.hpp"

#include "editing/arithmetic.hpp"
#include "model/model.hpp"

#include <map>
#include <optional>

namespace wh {

namespace {

bool is_in_line(int64_t position) {
    return position >= 0 && position < Mixer::delay_line_frames;
}

// A negative position counts up to 0 without wrapping, which gives the silence before the first
// echo.
int64_t next_position(int64_t position) {
    return position >= Mixer::delay_line_frames - 1 ? 0 : position + 1;
}

/// By channel, the delay sends of its strips.
using ChannelSends = std::map<size_t, std::vector<float>>;

/// The lowest channel of each group, or nothing if two channels in a group are mixed differently.
std::optional<ChannelSet> group_leaders(const ChannelSends& sends, size_t groups) {
    ChannelSet leaders;
    std::map<size_t, std::vector<float>> group_sends;
    for (const auto& [channel, own] : sends) {
        // Channels come in rising order, so the one that opens a group is its lowest. Later ones
        // must match its whole list of sends: one strip at 0.5 differs from two at 0.5, which
        // sound twice as loud.
        const auto [group, is_first] = group_sends.try_emplace(channel % groups, own);
        if (!is_first && group->second != own) {
            return std::nullopt;
        }
        leaders[channel] = is_first;
    }
    return leaders;
}

} // namespace

void MixSettings::read_song() {
    const ModelState& song = model_state();
    strips.clear();
    channels.reset();
    for (const Instrument& instrument : song.instruments) {
        const uint64_t channel = instrument.midi_channel;
        // The channel later indexes the blocks, so instruments beyond the synthesizer's channels
        // are left out.
        if (channel < synth_channel_count) {
            strips.push_back({channel, instrument.delay_send});
            channels.set(channel);
        }
    }
    master_volume = song.synth.master_volume;
    delay_amount = song.synth.delay_unit.amount;
    delay_feedback = song.synth.delay_unit.feedback;
    delay_time = song.synth.delay_unit.time;
}

// Renumbering the channels could save more groups, but FluidSynth treats channels 0 and 9 specially.
size_t MixSettings::fold_into_groups() {
    ChannelSends sends;
    for (const Strip& strip : strips) {
        sends[strip.channel].push_back(strip.delay_send);
    }
    // If channels 0, 1 and 2 are in use and only 1 is mixed differently, one group fails; with
    // two, 0 and 2 share a group, and the strips of 0 and 1 remain.
    for (size_t groups = 1; groups < synth_channel_count; ++groups) {
        if (const std::optional<ChannelSet> leaders = group_leaders(sends, groups)) {
            channels = *leaders;
            std::erase_if(strips, [this](const Strip& strip) { return !channels[strip.channel]; });
            return groups;
        }
    }
    return synth_channel_count;
}

DelayPositions DelayPositions::at_start(float seconds) {
    // At 48,000 frames a second, 0.5 s would give -24,000, so the read position reaches frame 0
    // that many frames after it was written.
    return {.playback_pos = saturating_cast<int32_t>(seconds * -frames_per_second), .append_pos = 0};
}

std::span<StereoFrame> Mixer::mix(const MixSettings& settings, const ChannelBlocks& blocks, size_t frames) {
    output_.assign(frames, {});
    send_.assign(frames, {});
    for (const MixSettings::Strip& strip : settings.strips) {
        add_strip(strip, blocks[strip.channel]);
    }
    if (settings.delay_amount != 0.0f && settings.delay_time != 0.0f) {
        add_echo(settings);
    }
    // Scaled after the echo, so a volume change also affects echoes already in the line.
    for (StereoFrame& frame : output_) {
        frame.left *= settings.master_volume;
        frame.right *= settings.master_volume;
    }
    return output_;
}

void Mixer::add_strip(const MixSettings::Strip& strip, const ChannelBlock& block) {
    for (size_t i = 0; i < output_.size(); ++i) {
        output_[i].left += block.left[i];
        output_[i].right += block.right[i];
        send_[i].left += strip.delay_send * block.left[i];
        send_[i].right += strip.delay_send * block.right[i];
    }
}

void Mixer::add_echo(const MixSettings& settings) {
    auto& [read, write] = positions;
    if (!is_in_line(write)) {
        write = 0;
    }
    for (size_t i = 0; i < output_.size(); ++i) {
        // Read before the write below: where both positions meet, the echo is one full line old.
        const StereoFrame echo = is_in_line(read) ? delay_line_[static_cast<size_t>(read)] : StereoFrame{};
        delay_line_[static_cast<size_t>(write)] = {settings.delay_feedback * echo.left + send_[i].left,
                                                   settings.delay_feedback * echo.right + send_[i].right};
        output_[i].left += settings.delay_amount * echo.left;
        output_[i].right += settings.delay_amount * echo.right;
        read = next_position(read);
        write = next_position(write);
    }
}

} // namespace wh
