/*
 * Calls the MIDI output server or edits the song's instruments, and compares the messages that
 * reach the rig's device, kept as text, with those expected. device.take() hands over what came
 * since the last take, so each check covers only the calls before it. With the hook installed,
 * some instrument edits send a message at once, and refresh_stale_channels() later sets up whole
 * channels.
 */
#include "rig.hpp"

#include <gtest/gtest.h>

namespace wh::test {
namespace {

struct MidiOut : Rig, testing::Test {
    // The hooks outlive the test, and one left installed would let the edits of later tests send
    // messages too.
    ~MidiOut() override { hooks().midi_out_apply_instrument_edit = nullptr; }
};

TEST_F(MidiOut, PacksEachMessageForTheDevice) {
    server->note_on(2, 60, 100);
    server->note_off(15, 127, 64);
    // Sends no message of its own.
    server->bank_select(1, 8);
    server->program_change(1, 40);
    server->channel_volume(3, 90);
    server->channel_pan(3, 10);
    server->channel_control_change(4, 64, 127);
    // The 14 bits go out as two halves of 7, the low one first: 8192 is 64 * 128 + 0, hence 0 and
    // 64.
    server->channel_pitch_wheel(0, 8192);
    server->channel_pitch_wheel(0, 16383);

    EXPECT_EQ(device.take(), (Messages{"on 2 60 100", "off 15 127 64", "program 1 40 0", "cc 3 7 90",
                                       "cc 3 10 10", "cc 4 64 127", "wheel 0 0 64", "wheel 0 127 127"}));
}

TEST_F(MidiOut, DropsWhatWouldReachTheDeviceAsADifferentMessage) {
    // A note-off has the status 0x80 plus the channel, so channel 16 would make 0x90, a note-on
    // for channel 0.
    server->note_off(16, 60, 0);
    server->note_on(-1, 60, 100);
    server->note_on(0, 128, 100);
    server->note_on(0, -1, 100);
    server->note_on(0, 60, 128);
    // Cut to 32 bits, this key would pass as 60.
    server->note_on(0, (int64_t{1} << 32) + 60, 100);
    server->program_change(0, 128);
    server->channel_control_change(0, -2, 5);
    server->channel_pitch_wheel(0, 16384);
    server->channel_pitch_wheel(0, -1);

    EXPECT_EQ(device.take(), Messages{});
}

TEST_F(MidiOut, SendsToTheDeviceLastOpened) {
    EXPECT_EQ(server->get_output_device_count(), 2);
    EXPECT_EQ(server->get_output_device_name(1), godot::String("Second"));
    EXPECT_EQ(server->get_output_device_name(2), godot::String());

    EXPECT_EQ(server->open_device(1), 0);
    server->note_on(0, 60, 1);
    EXPECT_NE(server->open_device(7), 0);
    // Reaches no device: the failed open has also ended the sending to device 1.
    server->note_on(0, 61, 1);

    EXPECT_EQ(server->get_open_device_id(), 7);
    EXPECT_EQ(device.take(), Messages{"Second: on 0 60 1"});
}

TEST_F(MidiOut, KeepsThePianoKeysOfTheChannelsGroup) {
    const auto& keys = find_stage_group(group)->key_down;
    for (const int key : {60, 61, 62, -1, 128}) {
        server->note_on(0, key, 1);
    }
    // A note-on of velocity 0 releases the key, as a note-off does.
    server->note_on(0, 61, 0);
    server->note_off(0, 62, 100);
    server->note_on(5, 63, 100);

    EXPECT_EQ(keys[60], 1);
    EXPECT_EQ(std::ranges::count(keys, 0, &Relaxed<uint8_t>::get), 127);
}

TEST_F(MidiOut, FollowsInstrumentEditsAndTheirUndo) {
    hooks().midi_out_apply_instrument_edit = midi_out_apply_instrument_edit;

    Instrument_midi_channel_set(instrument, 3);
    Instrument_soundfont_bank_set(instrument, 8);
    Instrument_soundfont_program_set(instrument, 5);
    Instrument_pan_set(instrument, 20);
    Instrument_volume_set(instrument, 80);
    undo();
    // Changing the channel or the bank sends nothing at once. The last message is the undo, which
    // returns the volume to 127.
    EXPECT_EQ(device.take(), (Messages{"program 3 5 0", "cc 3 10 20", "cc 3 7 80", "cc 3 7 127"}));

    midi_out_send_instrument_states();
    EXPECT_EQ(device.take(), (Messages{"program 3 5 0", "cc 3 7 127", "cc 3 10 20"}));
}

TEST_F(MidiOut, SetsAChannelUpAgainForTheInstrumentThatComesOntoIt) {
    // Leaves a destroyed instrument in the history, for the second undo below to bring back with
    // its program and volume.
    const EntityId first = add_instrument(false);
    Instrument_soundfont_program_set(first, 40);
    Instrument_volume_set(first, 90);
    destroy_instrument(first);
    hooks().midi_out_apply_instrument_edit = midi_out_apply_instrument_edit;
    const auto sent_by_next_frame = [this] {
        // Drops what the edits sent at once, so that only the refresh is compared.
        device.take();
        server->refresh_stale_channels();
        return device.take();
    };

    add_instrument(false);
    EXPECT_EQ(sent_by_next_frame(), (Messages{"program 1 0 0", "cc 1 7 127", "cc 1 10 64"}));
    // Undoing the second instrument turns the channel's volume down to 0.
    undo();
    undo();
    EXPECT_EQ(sent_by_next_frame(), (Messages{"program 1 40 0", "cc 1 7 90", "cc 1 10 64"}));
    Instrument_midi_channel_set(first, 5);
    EXPECT_EQ(sent_by_next_frame(), (Messages{"program 5 40 0", "cc 5 7 90", "cc 5 10 64"}));
    Instrument_soundfont_bank_set(first, 8);
    EXPECT_EQ(sent_by_next_frame(), (Messages{"program 5 40 0", "cc 5 7 90", "cc 5 10 64"}));
    // The refresh before left no channel stale, so without a new edit there is nothing to send.
    EXPECT_EQ(sent_by_next_frame(), Messages{});
}

} // namespace
} // namespace wh::test
