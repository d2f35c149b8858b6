// An output device of the Windows multimedia MIDI interface.
#pragma once

#include "common/midi_message.hpp"

#include <cstdint>
#include <mutex>
#include <string>

namespace wh {

/// Any thread may send while another opens a different device.
class MidiDevice {
public:
    static int32_t count();
    /// In the system's 8-bit encoding; empty for a device that does not exist.
    static std::string name(int32_t device_id);

    ~MidiDevice();

    /// Closes the open device first. Returns the system's result code, which is 0 on success.
    int32_t open(int32_t device_id);

    /// Drops a message whose channel or data would spill over and turn it into a different one.
    void send(MidiStatus status, int64_t channel, int64_t first, int64_t second);

private:
    void close();

    std::mutex mutex_;
    void* handle_ = nullptr;
};

} // namespace wh
