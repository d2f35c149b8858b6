/*
 * Sends a single click through the mixer and lists the frames where anything comes out, so direct
 * sound and echoes show up as separate entries. The tests set up instruments, delay and volume on
 * the song, then mix one or more blocks. The mixer carries its delay line and positions from call
 * to call, so a later block can hold the echo of an earlier click. set_echo puts the positions
 * back to the start for its delay time.
 */
#include "playback/mix.hpp"
#include "support/song.hpp"

#include <gtest/gtest.h>

#include <map>

namespace wh::test {
namespace {

/// The left samples that are not silent, by frame.
using Sounds = std::map<size_t, float>;

struct Mix : Song, testing::Test {
    /// Mixes `frames`, of which the first is a click on channel 0.
    Sounds mix_impulse(size_t frames, float level = 1.0f) {
        settings.read_song();
        blocks[0] = {std::vector<float>(frames), std::vector<float>(frames)};
        blocks[0].left[0] = level;
        blocks[0].right[0] = -level;
        Sounds sounds;
        const std::span<StereoFrame> output = mixer.mix(settings, blocks, frames);
        for (size_t i = 0; i < output.size(); ++i) {
            if (output[i] != StereoFrame{}) {
                EXPECT_EQ(output[i].right, -output[i].left);
                sounds[i] = output[i].left;
            }
        }
        return sounds;
    }

    void set_echo(float seconds, float send) {
        DelayUnit_time_set_wrapped(seconds);
        Instrument_delay_send_set(instrument, send);
        mixer.positions = DelayPositions::at_start(seconds);
    }

    MixSettings settings;
    ChannelBlocks blocks;
    Mixer mixer;
};

TEST_F(Mix, HearsAChannelOnceForEachInstrumentOnIt) {
    Instrument_midi_channel_set(add_instrument(false), 0);
    find_instrument(add_instrument(false))->midi_channel = 128; // in place, as the setter refuses it
    blocks[5] = {{1.0f}, {1.0f}};
    Synth_master_volume_set(0.75f);

    // Two instruments on channel 0 count its click twice, 2 * 0.75 = 1.5, while the click on
    // channel 5 reaches no instrument and stays silent.
    EXPECT_EQ(mix_impulse(1), (Sounds{{0, 1.5f}}));
}

TEST_F(Mix, EchoesAfterTheDelayTimeAndFeedsBack) {
    set_echo(0.5f, 1.0f);
    EXPECT_EQ(mix_impulse(70000), (Sounds{{0, 1.0f}, {22050, 1.0f}}));

    set_echo(0.5f, 0.5f);
    DelayUnit_feedback_set(0.25f);
    DelayUnit_amount_set(0.5f);
    Synth_master_volume_set(2.0f);
    // The first echo is send 0.5 * amount 0.5 * volume 2 = 0.5, and feedback 0.25 brings the next
    // to 0.125.
    EXPECT_EQ(mix_impulse(50000), (Sounds{{0, 2.0f}, {22050, 0.5f}, {44100, 0.125f}}));
}

TEST_F(Mix, CarriesAnEchoAcrossBlocksAndTheEndOfTheLine) {
    set_echo(0.5f, 1.0f);
    // Silence moves the positions to 10 frames before the end of the line, so the next 50 frames
    // cross it. The echo then falls 22050 - 50 = 22000 frames into the third block.
    mix_impulse(Mixer::delay_line_frames - 10, 0.0f);

    EXPECT_EQ(mix_impulse(50), (Sounds{{0, 1.0f}}));
    EXPECT_EQ(mix_impulse(30000, 0.0f), (Sounds{{22000, 1.0f}}));
}

TEST_F(Mix, LeavesTheLineAloneWhileTheDelayIsOff) {
    set_echo(0.5f, 1.0f);
    DelayUnit_amount_set(0.0f);
    EXPECT_EQ(mix_impulse(30000), (Sounds{{0, 1.0f}}));
    EXPECT_EQ(mixer.positions, (DelayPositions{-22050, 0}));

    DelayUnit_amount_set(1.0f);
    set_echo(0.0f, 1.0f);
    EXPECT_EQ(mix_impulse(100), (Sounds{{0, 1.0f}}));
    EXPECT_EQ(mixer.positions, DelayPositions{});
}

TEST_F(Mix, NeverReachesOutsideTheLine) {
    set_echo(0.5f, 0.0f);
    for (const int64_t position : {Mixer::delay_line_frames, highest_int64, lowest_int64}) {
        mixer.positions = {position, position};
        EXPECT_EQ(mix_impulse(10), (Sounds{{0, 1.0f}}));
    }
}

} // namespace
} // namespace wh::test
