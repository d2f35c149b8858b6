// The form of a MIDI channel message, alike for a device and for a file.
#pragma once

#include <cstddef>
#include <cstdint>

namespace wh {

/// The upper half of the status byte.
enum class MidiStatus : uint8_t {
    NoteOff = 0x80,
    NoteOn = 0x90,
    PolyPressure = 0xA0,
    ControlChange = 0xB0,
    ProgramChange = 0xC0,
    ChannelPressure = 0xD0,
    PitchWheel = 0xE0,
};

/// The lower half names one of this many channels. A song may use more.
constexpr size_t message_channel_count = 16;
constexpr uint8_t message_channel_mask = message_channel_count - 1;

constexpr int data_byte_bits = 7;
constexpr uint8_t data_byte_mask = 0x7F;

constexpr uint8_t sustain_controller = 64;
/// From this value up, a pedal is down.
constexpr int64_t pedal_threshold = 64;

} // namespace wh
