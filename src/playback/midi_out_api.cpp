/*
 * Answers the Windows MIDI output calls on other systems by passing them to the installed driver,
 * where a device id is an index into the driver's names and a handle is a heap object that keeps
 * this id from open to close.
 */
#include "playback/midi_out_api.hpp"

#ifndef _WIN32

namespace wh {

struct MidiOutPort {
    uint32_t device_id;
};

uint32_t midiOutGetNumDevs() {
    return midi_out_driver ? static_cast<uint32_t>(midi_out_driver->device_names().size()) : 0;
}

MMRESULT midiOutGetDevCapsA(uintptr_t device_id, MIDIOUTCAPSA* capabilities, uint32_t) {
    // Without a driver the count is 0, so every id is turned away before the driver is used.
    if (device_id >= midiOutGetNumDevs()) {
        return MMSYSERR_BADDEVICEID;
    }
    *capabilities = {};
    // Copies at most 31 characters and relies on the zeroed struct for the closing NUL.
    midi_out_driver->device_names()[device_id].copy(capabilities->szPname, sizeof capabilities->szPname - 1);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutOpen(HMIDIOUT* handle, uint32_t device_id, uintptr_t, uintptr_t, uint32_t) {
    if (device_id >= midiOutGetNumDevs()) {
        return MMSYSERR_BADDEVICEID;
    }
    *handle = new MidiOutPort{device_id};
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutShortMsg(HMIDIOUT handle, uint32_t message) {
    if (!handle || !midi_out_driver) {
        return MMSYSERR_INVALHANDLE;
    }
    midi_out_driver->short_message(handle->device_id, message);
    return MMSYSERR_NOERROR;
}

MMRESULT midiOutClose(HMIDIOUT handle) {
    if (!handle) {
        return MMSYSERR_INVALHANDLE;
    }
    delete handle;
    return MMSYSERR_NOERROR;
}

} // namespace wh

#endif
