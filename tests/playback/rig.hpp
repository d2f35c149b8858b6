// A new song and the three playback singletons in a headless engine. Until a test sets the synthesizer up,
// MIDI goes to a device that writes down what it is sent.
#pragma once

#include "playback/midi_out_api.hpp"
#include "playback/midi_out_player.hpp"
#include "playback/midi_out_server.hpp"
#include "playback/synth.hpp"
#include "support/engine.hpp"
#include "support/singleton.hpp"
#include "support/song.hpp"

#include <godot_cpp/classes/audio_stream_generator.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace wh::test {

constexpr const char* small_soundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

using Messages = std::vector<std::string>;

class RecordingDriver : public MidiOutDriver {
public:
    RecordingDriver() { midi_out_driver = this; }
    ~RecordingDriver() override { midi_out_driver = nullptr; }

    std::vector<std::string> device_names() const override { return {"First", "Second"}; }

    void short_message(uint32_t device_id, uint32_t message) override {
        static const std::map<uint32_t, std::string> kinds = {
            {0x80, "off"}, {0x90, "on"}, {0xB0, "cc"}, {0xC0, "program"}, {0xE0, "wheel"}};
        std::string text = device_id == 0 ? "" : device_names()[device_id] + ": ";
        text += kinds.at(message & 0xF0);
        for (const uint32_t number : {message & 0x0F, message >> 8 & 0xFF, message >> 16}) {
            text += ' ' + std::to_string(number);
        }
        const std::lock_guard lock(mutex_);
        messages_.push_back(text);
    }

    /// What was sent since the last call, as kind, channel and the two data bytes: "on 0 60 100".
    Messages take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(messages_, {});
    }

private:
    std::mutex mutex_;
    Messages messages_;
};

/// Gives up, with false, only after far longer than another thread should ever need.
inline bool eventually(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

struct Rig : Song {
    explicit Rig(bool real_clock = false) : engine({.real_clock = real_clock}) {
        server->synth = synth;
        transport->server = midi_out_server;
    }

    /// A node like the project's, already playing.
    godot::AudioStreamPlayer* add_stream_player() const {
        godot::Ref<godot::AudioStreamGenerator> generator;
        generator.instantiate();
        generator->set_buffer_length(0.05f);
        auto* node = engine.add<godot::AudioStreamPlayer>();
        node->set_stream(generator);
        node->play();
        return node;
    }

    RecordingDriver device;
    TestEngine engine;
    Singleton<Synth> synth_host{synth};
    Singleton<MIDIOutServer> server{midi_out_server};
    Singleton<MIDIOutPlayer> transport{midi_out_player};
};

} // namespace wh::test
