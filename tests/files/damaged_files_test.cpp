/*
 * Feeds randomly damaged copies of two stored songs, a song text and a MIDI file to their loaders,
 * then judges the editor. Each test hands its intact bytes and a loader to one shared routine,
 * which loads a damaged copy over a fresh song with an unsaved note. GoogleTest makes a new
 * fixture per test, so the random sequence restarts from its seed and a failing copy can be
 * repeated.
 */
#include "files/song_text.hpp"
#include "midi_fixture.hpp"

#include <random>

namespace wh::test {
namespace {

/// Loads hundreds of damaged copies of a file, while the audio thread reads the song. Each either leaves the
/// open song alone or gives one that is sound and can be edited, exported and saved.
struct DamagedFiles : FilesTest {
    // The errors are taken right after the load, because use_song takes the log again and a
    // leftover would make the next SongText copy look refused.
    void check(const std::string& intact, auto load) {
        constexpr int copies = 400;
        start_synth();
        int loaded = 0;
        for (int copy = 0; copy < copies && !HasFailure(); ++copy) {
            SCOPED_TRACE(testing::Message() << "copy " << copy);
            files->new_song();
            add_note(0);
            const std::string before = open_song();
            const bool succeeded = load(put("damaged", damage(intact)));
            const size_t error_count = take_errors().size();
            if (succeeded) {
                ++loaded;
                use_song();
            } else {
                EXPECT_GT(error_count, 0u);
                EXPECT_EQ(open_song(), before);
            }
        }
        // Bounds on the damage itself: at least 41 of the 400 copies must load and at least one
        // must not, or a branch would hardly be tested.
        EXPECT_GT(loaded, copies / 10);
        EXPECT_LT(loaded, copies);
    }

    // Cuts one copy in eight short and overwrites up to four bytes in the others. An overwrite may
    // repeat the old value, so a copy can stay intact. The input must not be empty, as its size is
    // a divisor.
    std::string damage(std::string bytes) {
        if (random() % 8 == 0) {
            return bytes.substr(0, random() % bytes.size());
        }
        for (auto count = 1 + random() % 4; count > 0; --count) {
            const char choices[] = {0, '\x7F', '\xFF', static_cast<char>(random()),
                                    bytes[random() % bytes.size()]};
            bytes[random() % bytes.size()] = choices[random() % std::size(choices)];
        }
        return bytes;
    }

    void use_song() {
        expect_sound_song();
        split_page(duplicate_page(editing_page_get()), 100);
        add_instrument(true);
        add_note(0);
        expect_sound_song();
        EXPECT_TRUE(files->export_midi(path("out.mid")));
        EXPECT_TRUE(files->save_song(path("out.wh"), false));
        EXPECT_THAT(take_errors(), testing::Each(HasSubstr("A MIDI file has no ")));
    }

    std::mt19937 random{1};
};

TEST_F(DamagedFiles, Song) {
    check(fixture_bytes("current.wh"), [&](const String& file) { return files->load_song(file, false); });
}

TEST_F(DamagedFiles, OlderSong) {
    check(fixture_bytes("older.wh"), [&](const String& file) { return files->load_song(file, false); });
}

TEST_F(DamagedFiles, SongText) {
    const std::string text =
        "WRENHARMONIUM id=9 rows=##a:1,b:2{x={}} instruments=[#7{midi_channel=3 volume=100 "
        "control_change_graphs=[#8{controller=64} #9{controller=-1}] mute=t} #12{pan=5}]";
    check(text, [&](const String& file) {
        song_text_load(file);
        // Reads the errors without clearing them, so that check can still count them.
        return engine.log.errors().empty();
    });
}

TEST_F(DamagedFiles, Midi) {
    const std::string file =
        midi_file({"00 FF5103 07A120  00 FF5804 04021808  00 FF0302 4869  00 F002 01F7",
                   "00 B0 07 64  00 C0 05  00 90 3C 40  8100 3E 40  10 C0 06  10 80 3C 00",
                   "00 99 24 7F  10 E9 00 40  10 B9 40 7F  00 D9 10  00 A9 24 10  10 89 24 00"});
    check(file, [&](const String& damaged) { return files->import_midi(damaged); });
}

} // namespace
} // namespace wh::test
