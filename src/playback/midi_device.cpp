/*
 * Holds one output handle of the system's MIDI interface and packs each message into the single
 * word that the system takes. Opening and sending share a mutex, so a message meets the old device
 * or the new one, not a handle that is being closed. While no device is open, messages are dropped
 * silently.
 */
#include "playback/midi_device.hpp"

#include "playback/midi_out_api.hpp"

namespace wh {

namespace {

constexpr int first_byte_shift = 8;
constexpr int second_byte_shift = 16;

bool fits(int64_t value, int64_t mask) {
    return (value & mask) == value;
}

} // namespace

int32_t MidiDevice::count() {
    return static_cast<int32_t>(midiOutGetNumDevs());
}

std::string MidiDevice::name(int32_t device_id) {
    MIDIOUTCAPSA capabilities{};
    const MMRESULT result =
        midiOutGetDevCapsA(static_cast<uint32_t>(device_id), &capabilities, sizeof capabilities);
    return result == MMSYSERR_NOERROR ? capabilities.szPname : "";
}

MidiDevice::~MidiDevice() {
    close();
}

int32_t MidiDevice::open(int32_t device_id) {
    const std::lock_guard lock(mutex_);
    close();
    HMIDIOUT handle = nullptr;
    const MMRESULT result = midiOutOpen(&handle, static_cast<uint32_t>(device_id), 0, 0, CALLBACK_NULL);
    // The old device is closed by now, so after a failure there is none and send does nothing.
    handle_ = result == MMSYSERR_NOERROR ? handle : nullptr;
    return static_cast<int32_t>(result);
}

void MidiDevice::send(MidiStatus status, int64_t channel, int64_t first, int64_t second) {
    if (!fits(channel, message_channel_mask) || !fits(first, data_byte_mask) ||
        !fits(second, data_byte_mask)) {
        return;
    }
    // Status 0x90 on channel 2 with key 60 and velocity 100 gives 0x643C92.
    const int64_t message =
        static_cast<int64_t>(status) | channel | first << first_byte_shift | second << second_byte_shift;
    const std::lock_guard lock(mutex_);
    if (handle_) {
        midiOutShortMsg(static_cast<HMIDIOUT>(handle_), static_cast<uint32_t>(message));
    }
}

// Takes no lock, as open calls it with the mutex held, and that cannot be locked twice.
void MidiDevice::close() {
    if (handle_) {
        midiOutClose(static_cast<HMIDIOUT>(handle_));
        handle_ = nullptr;
    }
}

} // namespace wh
