// Plays the mixer through the default sound device. Without one it says so, and drains the mixer in real
// time.
#pragma once

#include "scene/mixer.hpp"

#include <cstdint>
#include <string>
#include <thread>

namespace host {

/// The mixer is pulled from another thread for as long as this lives.
class SoundOutput {
public:
    explicit SoundOutput(Mixer& mixer);
    ~SoundOutput();

    /// "Dummy" without a device, else as the engine names the driver that SDL found.
    const std::string& driver_name() const { return driver_name_; }

private:
    /// SDL's; 0 for none.
    uint32_t device_;
    std::string driver_name_ = "Dummy";
    std::jthread drain_;
};

} // namespace host
