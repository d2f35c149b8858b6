/*
 * Opens the default SDL device, whose own thread then pulls blocks from the mixer through
 * `fill_block`. If that fails, a thread running `drain` pulls them at the same pace and throws
 * them away. Either way the mixer is used from another thread until the destructor ends, so it has
 * to outlive this object.
 */
#include "desktop/sound_output.hpp"

#include "desktop/quiet_errors.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iostream>
#include <string_view>

using namespace godot;

namespace host {
namespace {

/// About 12 ms.
constexpr uint16_t block_frames = 512;
constexpr uint8_t stereo = 2;
static_assert(sizeof(Vector2) == stereo * sizeof(float));

void fill_block(void* mixer, Uint8* bytes, int size) {
    const std::span frames(reinterpret_cast<Vector2*>(bytes), static_cast<size_t>(size) / sizeof(Vector2));
    static_cast<Mixer*>(mixer)->mix(frames);
}

SDL_AudioDeviceID open_device(Mixer& mixer) {
    const QuietErrors quiet;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    const SDL_AudioSpec format{.freq = Mixer::rate,
                               .format = AUDIO_F32SYS,
                               .channels = stereo,
                               .samples = block_frames,
                               .callback = fill_block,
                               .userdata = &mixer};
    // With no change allowed, SDL converts to whatever the device takes.
    return SDL_Init(SDL_INIT_AUDIO) == 0 ? SDL_OpenAudioDevice(nullptr, 0, &format, nullptr, 0) : 0;
}

/// The engine reaches PipeWire through its PulseAudio driver, and has no other on Linux than these two.
std::string engine_driver_name(const char* sdl_name) {
    const std::string_view sdl_driver = sdl_name ? sdl_name : "";
    return sdl_driver == "pulseaudio" || sdl_driver == "pipewire" ? "PulseAudio" : "ALSA";
}

void drain(const std::stop_token& stop, Mixer& mixer) {
    using Clock = std::chrono::steady_clock;
    // Converted to clock ticks before the division, as whole seconds divided by the rate would
    // come to 0.
    constexpr auto block_time = Clock::duration(std::chrono::seconds(block_frames)) / Mixer::rate;
    std::array<Vector2, block_frames> block;
    for (Clock::time_point due = Clock::now(); !stop.stop_requested();) {
        mixer.mix(block);
        // After a stall, the next block is due now: the missed time is dropped, not made up for in
        // a burst.
        due = std::max(due + block_time, Clock::now());
        std::this_thread::sleep_until(due);
    }
}

} // namespace

SoundOutput::SoundOutput(Mixer& mixer) : device_(open_device(mixer)) {
    if (device_) {
        driver_name_ = engine_driver_name(SDL_GetCurrentAudioDriver());
        // SDL opens a device paused, so the callback starts only here.
        SDL_PauseAudioDevice(device_, 0);
    } else {
        SDL_Quit();
        std::cerr << "There is no sound device, so nothing will be heard." << std::endl;
        // `std::jthread` passes its stop token as the first argument. Its destructor requests the
        // stop and joins, which takes at most about one block.
        drain_ = std::jthread(drain, std::ref(mixer));
    }
}

SoundOutput::~SoundOutput() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_Quit();
    }
}

} // namespace host
