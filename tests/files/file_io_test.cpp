/*
 * Drives the file service on a temporary folder: saving, loading, autosave, the list of recent
 * files and the soundfont that a song names. Tests put files in place, call the service, then
 * compare the model, the folder's names and the log. Errors stay in the log until a test takes
 * them, and the shared teardown fails on those left, so a test that takes none also claims that
 * nothing was reported. The same teardown lifts the limits that some tests set on the free disk
 * space.
 */
#include "common/file_lock.hpp"
#include "files/disk.hpp"
#include "files/song_keys.hpp"
#include "fixture.hpp"

#include <godot_cpp/variant/utility_functions.hpp>

#include <set>

namespace wh::test {
namespace {

using testing::MatchesRegex;
using testing::SizeIs;

struct FileService : FilesTest {
    // The set sorts names by byte, so expected lists put capitals before small letters, as in
    // "Füge ♯.wh" before "a.wh".
    std::set<std::string> file_names(const fs::path& folder) const {
        std::set<std::string> names;
        // The lock that tells which running editor keeps the autosave stays beside it.
        for (const auto& entry : fs::directory_iterator(engine.temp_dir() / folder)) {
            if (entry.path().filename() != "autosave.wh.lock") {
                names.insert(entry.path().filename());
            }
        }
        return names;
    }

    std::string full(const std::string& name) const { return host::to_utf8(path(name)); }

    static std::vector<std::string> recent(const FileIO& service) {
        std::vector<std::string> names;
        const Array paths = service.recent_files();
        for (int64_t i = 0; i < paths.size(); ++i) {
            names.push_back(host::to_utf8(String(paths[i]).get_file()));
        }
        return names;
    }
};

TEST_F(FileService, StartsWithANewSongWhenThereIsNoAutosave) {
    expect_sound_song();
    EXPECT_THAT(song.pages, SizeIs(1));
    EXPECT_THAT(song.page_arrangement, SizeIs(1));
    EXPECT_THAT(song.instruments, SizeIs(1));
    EXPECT_EQ(song.current_song_path, "");
    EXPECT_FALSE(has_unsaved_changes());
    EXPECT_EQ(debug_edits_count(), 0);

    // With an empty path this prints nothing, and the teardown would find an error.
    files->save_song_current_path();
    EXPECT_THAT(engine.log.printed(), IsEmpty());
}

TEST_F(FileService, AppendsTheExtensionUnlessItIsExactlyThere) {
    for (const char* name : {"a", "b.wh", "c.WH", "d.txt", "Füge ♯"}) {
        EXPECT_TRUE(files->save_song(path(std::string("user/") + name), false));
    }
    for (const char* name : {"e", "f.mid", "g.midi"}) {
        EXPECT_TRUE(files->export_midi(path(std::string("user/") + name)));
    }
    // The extension is compared with its case, so "c.WH" becomes "c.WH.wh", while an export takes
    // both ".mid" and ".midi" as they are.
    EXPECT_THAT(file_names("user"),
                ElementsAre("Füge ♯.wh", "a.wh", "b.wh", "c.WH.wh", "d.txt.wh", "e.mid", "f.mid", "g.midi"));
    EXPECT_EQ(song.current_song_path, full("user/Füge ♯.wh"));
}

TEST_F(FileService, SavesAndLoadsASongWithItsIdCounter) {
    Note_pitch_set(add_note(96), 72);
    const EntityId last = add_note(0);
    // Takes the last note away but not its id: the counter stands past it in the saved file, and
    // the first note added after the load gets last + 1.
    undo();
    // Past 2,147,483,647, the largest signed 32-bit number, so the field needs a wider type all
    // the way through the file.
    global_time_signature_num_set(3'000'000'000);
    ASSERT_TRUE(files->save_song(path("ü"), false));
    EXPECT_FALSE(has_unsaved_changes());
    const std::string saved = snapshot();

    files->new_song();
    ASSERT_TRUE(files->load_song(path("ü.wh"), false));
    EXPECT_EQ(snapshot(), saved);
    EXPECT_EQ(debug_edits_count(), 0);
    EXPECT_FALSE(has_unsaved_changes());
    EXPECT_EQ(add_note(0), last + 1);
    EXPECT_THAT(engine.log.printed(),
                ElementsAre("saved " + full("ü.wh"), MatchesRegex("loaded .*/ü.wh, load time:[0-9]+ms")));
}

TEST_F(FileService, AFailedWriteLeavesTheOldFileAndTheSongAsTheyWere) {
    for (const char* name : {"user/song.wh", "user/song.mid", "user/autosave.wh", "user/locked.wh"}) {
        put(name, "old");
    }
    fs::permissions(engine.user_dir() / "locked.wh", fs::perms::owner_read);
    fs::create_directory(engine.user_dir() / "folder.wh");
    current_song_path_set("earlier.wh");
    add_note(0);
    // Taken with an unsaved note and a path set, so that a failure that dropped either would show.
    const std::string before = open_song();
    const auto files_before = file_names("user");

    // Looks at the printed lines first, because take_errors clears them too. Equal folder listings
    // show that a failed save leaves no temporary file behind.
    const auto expect_failure = [&](const char* name, const char* reason) {
        EXPECT_THAT(engine.log.printed(), IsEmpty());
        EXPECT_THAT(take_errors(), ElementsAre(AllOf(HasSubstr(name), HasSubstr(reason))));
        EXPECT_EQ(open_song(), before);
        EXPECT_EQ(file_names("user"), files_before);
    };
    EXPECT_FALSE(files->save_song(path("user/nowhere/song"), false));
    expect_failure("nowhere/song.wh", "Can't save");
    EXPECT_FALSE(files->save_song(path("user/folder"), false));
    expect_failure("folder.wh", "not an ordinary file");
    EXPECT_FALSE(files->save_song(path("user/locked"), false));
    expect_failure("locked.wh", "read-only");

    // Stays in force for the song, the export and the autosave below.
    host::set_free_disk_space(20);
    EXPECT_FALSE(files->save_song(path("user/song"), false));
    expect_failure("song.wh", "disk may be full");
    EXPECT_FALSE(files->export_midi(path("user/song")));
    expect_failure("song.mid", "disk may be full");
    files->auto_save();
    expect_failure("autosave.wh", "disk may be full");

    for (const char* name : {"user/song.wh", "user/song.mid", "user/autosave.wh", "user/locked.wh"}) {
        EXPECT_EQ(get(name), "old");
    }
}

TEST_F(FileService, DoesNotSaveASongThatWouldNotLoad) {
    const String file = put("song.wh", "old");
    // Leaves a model without a page, which the save must refuse before it touches the old file.
    init();
    EXPECT_FALSE(files->save_song(file, false));
    EXPECT_THAT(take_errors(), ElementsAre(HasSubstr("no page")));
    EXPECT_EQ(get("song.wh"), "old");
}

TEST_F(FileService, ASongOfMoreRowsThanASongMayHaveIsRefusedAndTheOpenSongKept) {
    ASSERT_TRUE(files->save_song(path("song.wh"), false));
    Dictionary stored;
    ASSERT_FALSE(read_dictionary_file(path("song.wh"), stored));
    // An instrument has a row on each page, and so has each of its lanes.
    Array instruments;
    for (int i = 0; i < 1000; ++i) {
        instruments.push_back(Dictionary());
    }
    Dictionary with_lanes;
    with_lanes["control_change_graphs"] = Array::make(Dictionary(), Dictionary(), Dictionary());
    // Each of these counts four times, itself and three lanes: 1000 + 12 * 4 = 1048 rows on a
    // page, or 1,073,152 over 1024 pages.
    for (int i = 0; i < 12; ++i) {
        instruments.push_back(with_lanes);
    }
    Array pages;
    for (int i = 0; i < 1024; ++i) {
        pages.push_back(Dictionary());
    }
    stored["instruments"] = instruments;
    stored[pages_key] = pages;
    add_note(0);
    const std::string before = open_song();
    for (const bool older : {false, true}) {
        if (older) {
            // Without the version key the file is read as an older one, and the same limit must
            // hold there.
            stored.erase(file_version_key);
        }
        ASSERT_FALSE(write_dictionary_file(path("many.wh"), stored));
        EXPECT_FALSE(files->load_song(path("many.wh"), false));
        EXPECT_THAT(take_errors(), ElementsAre(AllOf(HasSubstr("many.wh"),
                                                     HasSubstr("1048 instruments and lanes on 1024 pages"))));
        EXPECT_EQ(open_song(), before);
    }
}

TEST_F(FileService, SavingThroughALinkReplacesItsTargetAndKeepsThePermissions) {
    const fs::path target = engine.write_file("user/real.wh", "old");
    const fs::perms private_file = fs::perms::owner_read | fs::perms::owner_write;
    fs::permissions(target, private_file);
    fs::create_symlink(target, engine.temp_dir() / "link.wh");

    ASSERT_TRUE(files->save_song(path("link.wh"), false));
    EXPECT_TRUE(fs::is_symlink(engine.temp_dir() / "link.wh"));
    EXPECT_EQ(fs::status(target).permissions(), private_file);
    // The content "old" would not load, so this shows that the song went into the target and not
    // in place of the link.
    EXPECT_TRUE(files->load_song(path("user/real.wh"), false));
}

TEST_F(FileService, ALinkInThePlaceOfTheTemporaryFileIsNotWrittenThrough) {
    fs::create_symlink(engine.write_file("other", "precious"), engine.temp_dir() / "song.wh.saving");
    EXPECT_TRUE(files->save_song(path("song"), false));
    EXPECT_EQ(get("other"), "precious");
}

TEST_F(FileService, ASaveRemovesWhatKilledSavesOfItsFileLeftBeside) {
    // Left by an earlier version, by this one, by a save that still runs in another editor, and beside
    // another file; and one that is none of ours.
    for (const char* name : {"song.wh.saving", "song.wh.1f2e3d.saving", "song.wh.abc.saving",
                             "other.wh.1f2e3d.saving", "song.wh.x.y.saving"}) {
        put(std::string("user/") + name, "a part");
    }
    // Holds the lock that a running save would hold, so the leftover named "abc" must survive. The
    // two others of song.wh are removed, while "x.y", with a dot in its middle part, does not
    // count as a temporary file of the song.
    FileLock running;
    ASSERT_EQ(running.take(engine.user_dir() / "song.wh.abc.saving"), FileLock::Outcome::Taken);
    ASSERT_TRUE(files->save_song(path("user/song"), false));
    EXPECT_THAT(file_names("user"),
                ElementsAre("other.wh.1f2e3d.saving", "song.wh", "song.wh.abc.saving", "song.wh.x.y.saving"));
    EXPECT_TRUE(files->load_song(path("user/song.wh"), false));
}

TEST_F(FileService, TheAutosaveKeepsTheSongsPathAndStaysOutOfTheHistory) {
    files->save_song(path("song"), false);
    add_note(0);
    files->auto_save();
    const std::string saved = snapshot();

    // Clears the path and the note, so that what init brings back can come from the autosave
    // alone.
    files->new_song();
    files->init();
    EXPECT_EQ(snapshot(), saved);
    EXPECT_EQ(song.current_song_path, full("song.wh"));
    // An editor_histroy file here would mean that the autosave had been listed among the opened
    // files.
    EXPECT_THAT(file_names("user"), ElementsAre("autosave.wh"));
}

TEST_F(FileService, TheAutosaveIsNoSaveAndKeepsWhetherTheSongDiffersFromItsFile) {
    const std::tuple<const char*, bool, bool> cases[] = {
        {"untitled", false, false},
        {"untitled, edited", false, true},
        {"saved", true, false},
        {"saved, then edited", true, true},
    };
    for (const auto& [name, saved, edited] : cases) {
        SCOPED_TRACE(name);
        files->new_song();
        if (saved) {
            files->save_song(path("song"), false);
        }
        if (edited) {
            add_note(0);
        }
        files->auto_save();
        // Autosaving must not clear the mark of unsaved changes, and the autosave must carry it,
        // since new_song resets it before init.
        EXPECT_EQ(has_unsaved_changes(), edited);
        files->new_song();
        files->init();
        EXPECT_EQ(has_unsaved_changes(), edited);
        EXPECT_EQ(song.current_song_path, saved ? full("song.wh") : "");
    }
}

TEST_F(FileService, EveryRefusedAutosaveIsKeptAside) {
    // The autosave written at the end of the first round is overwritten by the second. As
    // refused-1 is taken by then, the second file goes to refused-2.
    for (const char* content : {"first", "second"}) {
        put("user/autosave.wh", content);
        files->init();
        EXPECT_THAT(take_errors(), ElementsAre(HasSubstr((engine.user_dir() / "autosave.wh").string())));
        expect_sound_song();
        files->auto_save();
    }
    EXPECT_EQ(get("user/autosave.refused-1.wh"), "first");
    EXPECT_EQ(get("user/autosave.refused-2.wh"), "second");
}

TEST_F(FileService, ARefusedAutosaveThatCannotBeMovedIsNotOverwritten) {
    put("user/autosave.wh", "precious");
    const fs::path obstacle = engine.user_dir() / "autosave.refused-1.wh";
    fs::create_directory(obstacle);
    files->init();
    files->auto_save();
    // One error from init and one from auto_save, which tries the move again and writes nothing
    // while it fails.
    EXPECT_THAT(take_errors(), Contains(HasSubstr("Can't rename")).Times(2));
    EXPECT_EQ(get("user/autosave.wh"), "precious");

    // With the directory gone the next autosave moves the old file to the freed name and then
    // writes its own.
    fs::remove(obstacle);
    files->auto_save();
    EXPECT_EQ(bytes_of(obstacle), "precious");
    EXPECT_TRUE(files->load_song("user://autosave.wh", true));
}

TEST_F(FileService, TheHistoryListsEachOpenedFileOnceAndOutlivesAFullDisk) {
    static int refreshes = 0;
    file_hooks.refresh_recent_menu = [] { ++refreshes; };
    put("user/editor_histroy", "damaged");
    files->load_editor_history();
    EXPECT_THAT(take_errors(), ElementsAre(HasSubstr("editor_histroy")));

    for (const char* name : {"a.wh", "ü.wh", "a.wh"}) {
        files->load_song(put(name, fixture_bytes("current.wh")), false);
    }
    // Three loads refresh the menu three times, though they leave two entries, as a.wh moves to
    // the front instead of being added again.
    EXPECT_EQ(refreshes, 3);

    // The next load succeeds although its history can't be written. In memory ü.wh moves to the
    // front; reading the stored list again gives the earlier order, a.wh first.
    host::set_free_disk_space(0);
    EXPECT_TRUE(files->load_song(path("ü.wh"), false));
    EXPECT_THAT(take_errors(), ElementsAre(HasSubstr("editor_histroy")));
    EXPECT_THAT(recent(*file_io), ElementsAre("ü.wh", "a.wh"));
    files->load_editor_history();
    EXPECT_THAT(recent(*file_io), ElementsAre("a.wh", "ü.wh"));
}

TEST_F(FileService, FallsBackToTheDefaultSoundfontAndSaysWhy) {
    const std::string own_font = small_soundfont;
    start_synth();
    put("broken.sf2", "no soundfont");

    const std::string broken = path("broken.sf2").utf8().get_data();
    // The path travels through the autosave: an empty one falls back without an error, the small
    // font is kept, and the last two fall back with one error each.
    for (const std::string& stored : {std::string(), own_font, std::string("gone.sf2"), broken}) {
        soundfont_path_set(stored);
        files->auto_save();
        files->init();
        const std::string expected = stored == own_font ? own_font : default_soundfont;
        EXPECT_EQ(song.soundfont_path, expected);
        EXPECT_EQ(host::to_utf8(synth->get_current_loaded_soundfont_file_path()), expected);
    }
    EXPECT_THAT(take_errors(),
                ElementsAre("Can't load gone.sf2: File not found",
                            "Can't load " + broken + ": FluidSynth can't read it as a soundfont"));
}

} // namespace
} // namespace wh::test
