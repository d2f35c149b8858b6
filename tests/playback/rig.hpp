// A new song and the three playback singletons in a headless engine. Until a test sets the synthesizer up,
// MIDI goes to a device that writes down what it is sent.
#pragma once

#include "playback/midi_out_player.hpp"
#include "playback/midi_out_server.hpp"
#include "playback/sample_loader.hpp"
#include "playback/synth.hpp"
#include "support/engine.hpp"
#include "support/eventually.hpp"
#include "support/recording_driver.hpp"
#include "support/singleton.hpp"
#include "support/song.hpp"

#include <godot_cpp/classes/audio_stream_generator.hpp>

#include <fluidsynth.h>

#include <memory>
#include <string>
#include <vector>

namespace wh::test {

constexpr const char* small_soundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
/// Its piano takes a second to unpack: long enough to see who waits for it.
constexpr const char* compressed_soundfont = "/usr/share/sounds/sf3/MuseScore_General_Lite.sf3";

/// FluidSynth synthesizers of their own, which unpack a preset's samples as it is selected, as the live one
/// does; `live` has a sample loader.
struct BareSynths {
    using Handle = std::unique_ptr<fluid_synth_t, void (*)(fluid_synth_t*)>;

    BareSynths() { fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1); }

    Handle make() const { return {new_fluid_synth(settings.get()), delete_fluid_synth}; }
    /// Gives `live` the soundfont through the loader.
    bool load_live(const std::string& path) const {
        return loader->replace_soundfont(
            path, [&] { return fluid_synth_sfload(live.get(), path.c_str(), 0) != FLUID_FAILED; });
    }
    /// The next frames of its sound, left and right in turn.
    static std::vector<float> sound_of(fluid_synth_t* synth) {
        constexpr int frames = 4096;
        std::vector<float> sound(2 * frames);
        fluid_synth_write_float(synth, frames, sound.data(), 0, 2, sound.data(), 1, 2);
        return sound;
    }

    // In this order, as each needs the one before.
    std::unique_ptr<fluid_settings_t, void (*)(fluid_settings_t*)> settings{new_fluid_settings(),
                                                                            delete_fluid_settings};
    Handle live = make();
    std::unique_ptr<SampleLoader> loader = SampleLoader::create(live.get());
};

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
