#include "playback/live_mix.hpp"

#include "model/model.hpp"
#include "playback/synthesizer.hpp"
#include "playback/try_read_lock.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

namespace wh {

namespace {

/// -120 dB. A reverb never quite reaches 0.
constexpr float inaudible_level = 1e-6f;

constexpr float click_full_scale = 32767.5f;
constexpr size_t bytes_per_sample = 2;
constexpr size_t bytes_per_frame = 2 * bytes_per_sample;
constexpr int bits_per_byte = 8;

float click_sample(const uint8_t* bytes) {
    return static_cast<int16_t>(bytes[0] | bytes[1] << bits_per_byte) / click_full_scale;
}

template <class Range, class Projection = std::identity>
float peak_of(const Range& samples, Projection projection = {}) {
    float peak = 0.0f;
    for (const auto& sample : samples) {
        peak = std::max(peak, std::abs(std::invoke(projection, sample)));
    }
    return peak;
}

void store(Peak& peak, float left, float right) {
    peak.left.store(left, std::memory_order_relaxed);
    peak.right.store(right, std::memory_order_relaxed);
}

void store(DelayUnit& delay, const DelayPositions& positions) {
    delay.playback_pos = positions.playback_pos;
    delay.append_pos = positions.append_pos;
}

} // namespace

void restart_live_echo() {
    const WriteLock lock;
    DelayUnit& delay = model_state().synth.delay_unit;
    store(delay, DelayPositions::at_start(delay.time));
}

LiveMix::LiveMix(Synthesizer& synthesizer, std::span<const uint8_t> click) : synthesizer_(synthesizer) {
    for (size_t at = 0; at + bytes_per_frame <= click.size(); at += bytes_per_frame) {
        click_.push_back({click_sample(&click[at]), click_sample(&click[at + bytes_per_sample])});
    }
}

void LiveMix::follow_song() {
    const TryReadLock lock;
    if (!lock) {
        return;
    }
    settings_.read_song();
    exchange_delay_positions();
    if (Player& player = model_state().player; player.signal_play_metronome) {
        player.signal_play_metronome = false;
        click_rest_ = click_;
    }
}

// The song's positions trail the mixer's by a block. When they are not as we left them, the main thread has
// set a new echo time, and they lead.
void LiveMix::exchange_delay_positions() {
    DelayUnit& delay = model_state().synth.delay_unit;
    const DelayPositions in_song{delay.playback_pos, delay.append_pos};
    if (in_song != published_) {
        mixer_.positions = in_song;
    }
    published_ = mixer_.positions;
    store(delay, published_);
}

std::span<const StereoFrame> LiveMix::render(size_t frames) {
    if (!synthesize(frames)) {
        return {};
    }
    const std::span<StereoFrame> output = mixer_.mix(settings_, blocks_, frames);
    measure(output);
    add_click(output);
    return output;
}

// FluidSynth clears 768 buffers for every block, which takes several per cent of a core. An editor is silent
// most of the time, so the synthesizer rests from when its last tail has died away until the next note.
bool LiveMix::synthesize(size_t frames) {
    if (is_quiet() && !synthesizer_.has_voices()) {
        fill_with_silence(blocks_, settings_.channels, frames);
        return true;
    }
    return synthesizer_.render(settings_.channels, frames, blocks_);
}

void LiveMix::measure(std::span<const StereoFrame> output) {
    store(output_peek_master, peak_of(output, &StereoFrame::left), peak_of(output, &StereoFrame::right));
    quiet_frames_ += output.size();
    for (size_t channel = 0; channel < synth_channel_count; ++channel) {
        const float left = peak_of(blocks_[channel].left);
        const float right = peak_of(blocks_[channel].right);
        store(output_peek_channels[channel], left, right);
        if (std::max(left, right) > inaudible_level) {
            quiet_frames_ = 0;
        }
    }
}

void LiveMix::add_click(std::span<StereoFrame> output) {
    const size_t count = std::min(output.size(), click_rest_.size());
    for (size_t i = 0; i < count; ++i) {
        output[i].left += click_rest_[i].left;
        output[i].right += click_rest_[i].right;
    }
    click_rest_ = click_rest_.subspan(count);
}

} // namespace wh
