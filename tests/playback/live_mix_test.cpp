/*
 * Renders blocks of the live mix and measures the samples, the meters and the echo positions. Each
 * block first follows the song and then renders, so a setter called between two blocks normally
 * takes effect in the next. Notes go straight to the synthesizer, while the volume, the
 * instrument's channel and the click signal come from the song.
 */
#include "playback/live_mix.hpp"
#include "playback/synthesizer.hpp"
#include "rig.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace wh::test {
namespace {

/// Two frames: full scale left and right in opposite senses, then the smallest step.
constexpr uint8_t click[] = {0xFF, 0x7F, 0x00, 0x80, 0x01, 0x00, 0xFF, 0xFF};

struct Live : Song, testing::Test {
    /// With every channel's samples there, so that no note waits for them.
    Live() {
        EXPECT_TRUE(synthesizer->load_soundfont(small_soundfont));
        synthesizer->load_presets(ChannelSet().set());
        EXPECT_TRUE(synthesizer->wait_for_presets(std::chrono::seconds(30)));
    }

    std::vector<StereoFrame> block(size_t frames) {
        mix.follow_song();
        const std::span<const StereoFrame> output = mix.render(frames);
        return {output.begin(), output.end()};
    }

    // Measures the left side only.
    float loudest(size_t frames) {
        float peak = 0.0f;
        for (const StereoFrame& frame : block(frames)) {
            peak = std::max(peak, std::abs(frame.left));
        }
        return peak;
    }

    /// Of the sound left over once a short, dry note is over.
    float reverb_tail(int64_t channel) {
        // In MIDI, controller 91 is the reverb send and 120 cuts all sound. The 1000 frames after
        // the cut are thrown away, so that the measured block holds the reverb rather than the end
        // of the note.
        synthesizer->channel_control_change(channel, 91, 127);
        synthesizer->note_on(channel, 60, 127);
        block(4410);
        synthesizer->channel_control_change(channel, 120, 0);
        block(1000);
        return loudest(4410);
    }

    // Declared before the mix, which is built on it and so is destroyed first.
    std::unique_ptr<Synthesizer> synthesizer = Synthesizer::create_live();
    LiveMix mix{*synthesizer, click};
    DelayUnit& delay = model_state().synth.delay_unit;
};

TEST_F(Live, HearsAndMetersOnlyTheChannelsOfInstruments) {
    synthesizer->note_on(100, 60, 127);
    EXPECT_LT(loudest(1000), 1e-6f);

    Instrument_midi_channel_set(instrument, 100);
    Synth_master_volume_set(0.5f);
    // The note from before is still sounding, so moving the instrument to its channel is enough to
    // hear it.
    const float peak = loudest(1000);
    EXPECT_GT(peak, 0.01f);
    EXPECT_EQ(mix.output_peek_master.left, peak);
    // Channels are metered before the master volume of 0.5, the master after it.
    EXPECT_EQ(mix.output_peek_channels[100].left, 2 * peak);
    EXPECT_EQ(mix.output_peek_channels[0].left, 0.0f);
}

TEST_F(Live, RunsTheReverbOfWhicheverChannelTheInstrumentIsOn) {
    EXPECT_GT(reverb_tail(0), 1e-3f);
    Instrument_midi_channel_set(instrument, 77);
    EXPECT_GT(reverb_tail(77), 1e-3f);
}

TEST_F(Live, RestsOnlyOnceTheReverbHasDiedAwayAndWakesForTheNextNote) {
    float level = reverb_tail(0);
    float last_heard = level;
    for (int second = 0; second < 30 && level > 0.0f; ++second) {
        // Moves the old level into last_heard, which ends up with the peak of the last second
        // before silence. Its tiny limit shows that the mix did not rest while the reverb was
        // still loud.
        last_heard = std::exchange(level, loudest(frames_per_second));
    }
    EXPECT_EQ(level, 0.0f);
    EXPECT_LT(last_heard, 1e-5f);

    synthesizer->note_on(0, 60, 127);
    EXPECT_GT(loudest(1000), 0.01f);
}

TEST_F(Live, AddsTheClickAfterTheVolumeAndTheMeterAndRestartsItOnEachBeat) {
    Synth_master_volume_set(0.0f);
    const StereoFrame first{32767 / 32767.5f, -32768 / 32767.5f};
    const StereoFrame second{1 / 32767.5f, -1 / 32767.5f};

    Player_signal_play_metronome_set(true);
    EXPECT_EQ(block(1), std::vector{first});
    EXPECT_EQ(mix.output_peek_master.left, 0.0f);
    Player_signal_play_metronome_set(true);
    // Without the restart this would be the second frame.
    EXPECT_EQ(block(1), std::vector{first});
    EXPECT_EQ(block(2), (std::vector{second, StereoFrame{}}));
}

TEST_F(Live, KeepsTheEchoTimeThatTheSongSets) {
    for (const float seconds : {0.5f, 0.25f}) {
        DelayUnit_time_set_wrapped(seconds);
        const int64_t before = delay.append_pos;
        block(100);
        block(100);
        block(100);
        EXPECT_EQ(delay.append_pos, before + 200);
        // The distance is 22050 frames for half a second and 11025 for a quarter.
        EXPECT_EQ(delay.append_pos - delay.playback_pos, static_cast<int64_t>(seconds * 44100));
    }
}

TEST_F(Live, GoesOnSoundingWhileAWriterHoldsTheGate) {
    synthesizer->note_on(0, 60, 127);
    block(100);

    const WriteLock lock;
    Synth_master_volume_set(0.0f);
    // The mix plays on at the old volume, as it does not take over the new one while the gate is
    // held. If rendering waited for the gate, get() would never return, because this thread holds
    // the lock.
    EXPECT_GT(std::async(std::launch::async, [this] { return loudest(1000); }).get(), 0.01f);
}

} // namespace
} // namespace wh::test
