// Plays the mixer through the default sound device. Without one it says so, and drains the mixer in real
// time.
#pragma once

#include "scene/mixer.hpp"

#include <cstdint>
#include <thread>

namespace host {

/// The mixer is pulled from another thread for as long as this lives.
class SoundOutput {
public:
    explicit SoundOutput(Mixer& mixer);
    ~SoundOutput();

private:
    /// SDL's; 0 for none.
    uint32_t device_;
    std::jthread drain_;
};

} // namespace host
