// A new song and the three playback singletons in a headless engine. Until a test sets the synthesizer up,
// MIDI goes to a device that writes down what it is sent.
#pragma once

#include "playback/midi_out_player.hpp"
#include "playback/midi_out_server.hpp"
#include "playback/synth.hpp"
#include "support/engine.hpp"
#include "support/eventually.hpp"
#include "support/recording_driver.hpp"
#include "support/singleton.hpp"
#include "support/song.hpp"

#include <godot_cpp/classes/audio_stream_generator.hpp>

namespace wh::test {

constexpr const char* small_soundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

struct Rig : Song {
    explicit Rig(bool real_clock = false) : engine({.main_scene = "", .real_clock = real_clock}) {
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
