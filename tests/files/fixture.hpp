// What the tests of the file layer share.
#pragma once

#include "core/paths.hpp"
#include "support/file_rig.hpp"
#include "support/song.hpp"
#include "support/sound_song.hpp"

#include <gmock/gmock.h>

#include <fstream>
#include <iterator>

namespace wh::test {

namespace fs = std::filesystem;
using namespace godot;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

inline std::string bytes_of(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline std::string fixture_bytes(const char* name) {
    return bytes_of(fs::path(WH_FIXTURES) / name);
}

/// From pairs of hexadecimal digits, with blanks anywhere between them.
inline std::string hex(std::string digits) {
    std::erase(digits, ' ');
    std::string bytes;
    for (size_t i = 0; i < digits.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

/// A test fails if it leaves a reported error unread.
struct FilesTest : testing::Test, FileRig {
    void TearDown() override {
        host::set_free_disk_space({});
        EXPECT_THAT(take_errors(), IsEmpty());
    }

    /// Also forgets what was printed.
    std::vector<std::string> take_errors() {
        const std::vector<std::string> errors = engine.log.errors();
        engine.log.clear();
        return errors;
    }

    /// Starts the synthesizer, with a small soundfont under the name of the one that a new song loads.
    void start_synth() const {
        fs::create_directory(engine.project_dir() / "Soundfonts");
        fs::create_symlink(small_soundfont, engine.project_dir() / default_soundfont);
        synth->setup(nullptr, {});
    }
    static constexpr const char* default_soundfont = "./Soundfonts/MS Basic.sf3";
    static constexpr const char* small_soundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

    String put(const std::string& name, std::string_view bytes) const {
        engine.write_file(name, bytes);
        return path(name);
    }
    std::string get(const std::string& name) const { return bytes_of(engine.temp_dir() / name); }

    /// An undoable change that is not saved yet.
    static EntityId add_note(int64_t song_pos, int64_t pitch = 60, int64_t length = 48,
                             size_t instrument = 0) {
        return InstrumentContents_notes_create_construct(instruments_at(instrument), editing_page_get(),
                                                         song_pos, pitch, length, 100, false, false, 0, 0);
    }

    static ModelList<Note>& notes(size_t instrument = 0) {
        return find_instrument_contents(instruments_at(instrument), editing_page_get())->notes;
    }

    /// Everything that a failure must leave alone.
    static std::string open_song() {
        return snapshot() +
               testing::PrintToString(std::tuple(model_state().current_song_path, debug_edits_count(),
                                                 has_unsaved_changes(), edit_context().id_gen));
    }

    const ModelState& song = model_state();
};

} // namespace wh::test
