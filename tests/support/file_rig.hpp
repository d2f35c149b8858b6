// The file service with what it calls, in a headless engine with temporary folders. It starts with a new
// song.
#pragma once

#include "files/file_io.hpp"
#include "model/model.hpp"
#include "playback/midi_out_player.hpp"
#include "playback/synth.hpp"
#include "support/engine.hpp"
#include "support/singleton.hpp"

#include <godot_cpp/variant/utility_functions.hpp>

namespace wh::test {

struct FileRig {
    FileRig() {
        hooks().log_error = [](const std::string& message) {
            godot::UtilityFunctions::push_error(host::from_utf8(message));
        };
        files->init();
    }
    ~FileRig() {
        synthesizer->shutdown();
        deinit();
        hooks() = {};
        file_hooks = {};
    }

    /// Where a file of that name goes, as the engine wants to be told.
    godot::String path(const std::string& name) const {
        return host::from_utf8((engine.temp_dir() / name).string());
    }

    TestEngine engine{{.main_scene = "", .real_clock = true}};
    Singleton<Synth> synthesizer{synth};
    Singleton<MIDIOutPlayer> player{midi_out_player};
    Singleton<FileIO> files{file_io};
};

} // namespace wh::test
