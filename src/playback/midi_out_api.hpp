// The five calls of the Windows multimedia MIDI interface that we use. On Windows they are the system's, so
// keep this header out of other headers. Elsewhere they lead to a driver, and by default there is none.
#pragma once

#ifdef _WIN32

#include <windows.h>

#else

#include <cstdint>
#include <string>
#include <vector>

namespace wh {

/// What stands behind the calls where Windows doesn't.
class MidiOutDriver {
public:
    virtual ~MidiOutDriver() = default;

    /// By device id.
    virtual std::vector<std::string> device_names() const = 0;
    /// The status is in bits 0 to 7, the two data bytes above it.
    virtual void short_message(uint32_t device_id, uint32_t message) = 0;
};

/// Null gives a system without devices. Set it while nothing is sending.
inline MidiOutDriver* midi_out_driver = nullptr;

using MMRESULT = uint32_t;
constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr uint32_t CALLBACK_NULL = 0;

struct MidiOutPort;
using HMIDIOUT = MidiOutPort*;

struct MIDIOUTCAPSA {
    char szPname[32];
};

uint32_t midiOutGetNumDevs();
MMRESULT midiOutGetDevCapsA(uintptr_t device_id, MIDIOUTCAPSA* capabilities, uint32_t size);
MMRESULT midiOutOpen(HMIDIOUT* handle, uint32_t device_id, uintptr_t callback, uintptr_t instance,
                     uint32_t flags);
MMRESULT midiOutShortMsg(HMIDIOUT handle, uint32_t message);
MMRESULT midiOutClose(HMIDIOUT handle);

} // namespace wh

#endif
