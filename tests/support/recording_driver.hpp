// A MIDI output device that writes down what it is sent.
#pragma once

#include "playback/midi_out_api.hpp"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace wh::test {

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

} // namespace wh::test
