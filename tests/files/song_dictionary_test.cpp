/*
 * Loads fixture songs after changing single values in their decoded dictionary, and checks what
 * the open song becomes. `open` decodes a fixture into `stored`, `at` reaches a value inside it,
 * and `load` writes `stored` to "changed.wh" and loads that file, so a test calls them in this
 * order. Tests that skip `open` build on an empty `stored` or hand fixture bytes to `files`
 * directly. The outcome is read from the shared open song, with `take_errors` giving what was
 * reported on the way.
 */
#include "files/disk.hpp"
#include "fixture.hpp"

#include <godot_cpp/variant/vector2.hpp>
#include <godot_cpp/variant/vector2i.hpp>

#include <cmath>
#include <functional>
#include <set>

namespace wh::test {
namespace {

using testing::SizeIs;

/// Dictionary keys and array indexes that lead to a value.
using Route = std::vector<Variant>;

/// One of the fixtures, to be changed and loaded.
struct SongFile : FilesTest {
    // The read returns something true on failure, hence the negated assertion. A failed assertion
    // leaves only this helper, not the test that called it.
    void open(const char* name) {
        ASSERT_FALSE(read_dictionary_file(put(name, fixture_bytes(name)), stored));
    }

    // The route must not be empty, and its first step is a key of `stored`. For {"pages", 1, "id"}
    // the walk takes the array under "pages", its element 1, then that dictionary's "id". The
    // reference points into `stored`, so it holds only while the containers on the way stay as
    // they are.
    Variant& at(const Route& route) {
        Variant* value = &stored[route.front()];
        // A route of one step, such as {"global_bpm"}, leaves nothing to walk here and yields the
        // top-level value itself.
        for (const Variant& step : std::span(route).subspan(1)) {
            // Both are handles to what `stored` keeps alive.
            value = value->get_type() == Variant::ARRAY ? &Array(*value)[step] : &Dictionary(*value)[step];
        }
        return *value;
    }

    // The write is only expected to succeed, not asserted, because a fatal assertion can't stand
    // in a function that returns a value.
    bool load() {
        EXPECT_FALSE(write_dictionary_file(path("changed.wh"), stored));
        return files->load_song(path("changed.wh"), false);
    }

    // Empty until `open` is called, which the tests that load without a fixture rely on.
    Dictionary stored;
};

TEST_F(SongFile, ReadsAFileOfTheRealEngineAndSavesTheSameBytes) {
    // The autosave must be in place before `init`, which loads it; the values checked below come
    // from this fixture.
    put("user/autosave.wh", fixture_bytes("current.wh"));
    files->init();
    expect_sound_song();
    EXPECT_EQ(song.pages[0].name, "Vorspiel ♯ü");
    EXPECT_EQ(song.editing_page, 1u);
    EXPECT_EQ(song.grid.snap_denom, 8);
    EXPECT_EQ(song.synth.delay_unit.time, 0.3f);
    EXPECT_EQ(song.pan_zoom.view_matrix_translation.get(), (Vec2{220, 40.5}));
    // The arguments 6, 21 and 33 are ids of records in the fixture, so these lines also show that
    // a load keeps the ids of the file.
    EXPECT_EQ(ControlChangeGraph_controller_get(6), pitch_wheel_controller);
    EXPECT_EQ(TimeSignatureChange_num_get(21), 3);
    EXPECT_EQ(Note_length_get(33), 91);

    // Each file holds one key of its own: the song's path, or whether the song differs from that file.
    Dictionary fixture;
    ASSERT_FALSE(read_dictionary_file(put("fixture.wh", fixture_bytes("current.wh")), fixture));
    // Checks the one key that may differ, puts the fixture's state of that key back, and then
    // compares whole files. Any other difference, in a value or in the order of the keys, shows up
    // in the bytes.
    const auto expect_fixture_but = [&](const char* name, const char* key, const Variant& value) {
        Dictionary saved;
        ASSERT_FALSE(read_dictionary_file(path(name), saved));
        EXPECT_EQ(saved[key], value);
        if (fixture.has(key)) {
            saved[key] = fixture[key];
        } else {
            // A key that the fixture lacks has to go altogether: set to null it would still be
            // written as an entry.
            saved.erase(key);
        }
        ASSERT_FALSE(write_dictionary_file(path("rewritten.wh"), saved));
        EXPECT_EQ(get("rewritten.wh"), fixture_bytes("current.wh"));
    };
    // With the old file gone, the autosave read next can only be one that `auto_save` has written.
    fs::remove(engine.user_dir() / "autosave.wh");
    files->auto_save();
    // An older autosave can't tell whether its song was saved.
    expect_fixture_but("user/autosave.wh", "unsaved_changes", true);
    files->save_song(path("mine.wh"), false);
    expect_fixture_but("mine.wh", "current_song_path", path("mine.wh"));
}

TEST_F(SongFile, WhatHoldsNoSongIsRefusedAndTheOpenSongStays) {
    add_note(0);
    current_song_path_set("mine.wh");
    const std::string before = open_song();
    // A refusal gives exactly one error, which names the file and the reason, and prints nothing.
    // The song is compared with its state from before the first attempt, so a change made by any
    // of the refusals is noticed.
    const auto expect_refusal = [&](bool loaded, const char* reason) {
        EXPECT_FALSE(loaded) << reason;
        EXPECT_THAT(engine.log.printed(), IsEmpty());
        EXPECT_THAT(take_errors(), ElementsAre(AllOf(HasSubstr("changed.wh"), HasSubstr(reason))));
        EXPECT_EQ(open_song(), before);
    };

    // This case has to come first, since the later ones create "changed.wh".
    expect_refusal(files->load_song(path("changed.wh"), false), "not found");
    for (const std::string& bytes :
         {std::string(), std::string("not a song"), fixture_bytes("current.wh").substr(0, 999),
          hex("08000000 02000000 07000000")}) {
        expect_refusal(files->load_song(put("changed.wh", bytes), false), "of another kind");
    }
    // Nothing has been opened yet, so this writes an empty dictionary. It lacks a version too, but
    // the report names the pages.
    expect_refusal(load(), "no page");

    // Each case spoils one key of an otherwise loadable fixture, so the reason reported belongs to
    // that key. Ticks per beat must be above zero: both -192 and 0 are refused.
    const std::tuple<const char*, const char*, Variant, const char*> cases[] = {
        {"current.wh", "file version", "01/01/99", "version"},
        {"current.wh", "file version", Variant(), "version"},
        {"current.wh", "pages", Array(), "no page"},
        {"current.wh", "ticks_per_beat", -192, "ticks"},
        {"older.wh", "pages", 3, "no page"},
        {"older.wh", "ticks_per_beat", 0, "ticks"},
    };
    for (const auto& [fixture, key, value, reason] : cases) {
        // The fixture is decoded anew for each case. Otherwise the empty "pages" of one case would
        // still be there when the next expects a complaint about ticks.
        open(fixture);
        stored[key] = value;
        expect_refusal(load(), reason);
    }
    EXPECT_TRUE(files->recent_files().is_empty());
}

TEST_F(SongFile, MissingKeysHaveTheirDefaults) {
    stored["file version"] = "11/12/25";
    // A known version, ticks above zero and one page get past the refusals tested above. All other
    // keys are left out, also those of the page.
    stored["ticks_per_beat"] = 96;
    stored["pages"] = Array();
    // The temporary Array is a handle to the same array, so the page ends up in `stored`.
    Array(stored["pages"]).push_back(Dictionary());
    ASSERT_TRUE(load());

    expect_sound_song();
    EXPECT_EQ(song.pages[0].name, "");
    EXPECT_EQ(song.pages[0].length, 0);
    EXPECT_TRUE(song.grid.snap_on);
    EXPECT_EQ(song.grid.snap_denom, 16);
    EXPECT_EQ(song.grid.swing_for_denom, 8);
    EXPECT_EQ(song.synth.master_volume, 1.0f);
    EXPECT_EQ(song.synth.delay_unit.amount, 0.0f);
    EXPECT_EQ(song.global_bpm, 120.0f);
    EXPECT_EQ(song.global_time_signature_num, 4);
}

TEST_F(SongFile, DamageIsRepairedWithoutLosingTheRest) {
    struct Case {
        Route route;
        Variant value;
        // Runs after the load and may itself change the song, as the cases that call `add_note`
        // do. The soundness check comes later and so covers that note too.
        std::function<bool()> holds;
    };
    const auto first_note = [](const char* key) { return Route{"instrument_contents", 0, "notes", 0, key}; };
    // A counter that is too low or at the top of 32 bits is set anew from the ids in use, so the
    // next note gets 45; with the fixture's own counter a new id is 61, as the renamed records
    // show. A first note moved to position 100 is sorted behind the two after it. Numbers out of
    // range are either brought to a limit (length -5 to 0, channel 5000 to 127) or replaced by the
    // default (a volume of 1e9 by 1, a tempo of NaN by 120).
    const Case cases[] = {
        {{"context.id_gen"}, 5, [] { return add_note(0) == 45; }},
        {{"context.id_gen"}, int64_t{0xFFFF'FFFF}, [] { return add_note(0) == 45; }},
        {first_note("id"), 3, [] { return instruments_at(0) == 3 && notes()[0].id == 61; }},
        {first_note("id"), 0, [] { return notes()[0].id == 61; }},
        {first_note("song_pos"), 100,
         [] { return notes()[0].id == 32 && notes()[1].id == 31 && notes()[2].id == 30; }},
        {first_note("length"), -5, [] { return notes()[0].length == 0; }},
        {first_note("length"), 1e300, [] { return notes()[0].length == INT32_MAX; }},
        {first_note("pitch"), 140, [] { return notes()[0].pitch == 140; }},
        {{"instrument_contents", 2, "page_id"}, 1, [] { return notes().size() == 6; }},
        {{"instrument_contents", 1, "page_id"}, 77, [] { return notes(1).empty(); }},
        {{"control_change_graph_contents"}, Variant(), [] { return notes().size() == 5; }},
        {{"pages", 1, "id"}, 1, [&] { return song.pages[1].id == 61 && notes().size() == 5; }},
        {{"pages", 1, "id"}, 3, [] { return instruments_at(0) == 61 && notes().size() == 5; }},
        {{"page_arrangement", 0, "page"}, 77, [&] { return song.viewing_page_entry == 10; }},
        {{"page_arrangement"}, Array(), [&] { return song.viewing_archived_page == 1; }},
        {{"viewing_archived_page"}, 9, [&] { return song.editing_page == 1; }},
        {{"stage_groups", 1, "instruments", 0},
         3,
         [&] { return song.stage_groups[0].instruments.size() == 2; }},
        {{"stage_groups", 0, "editing_instrument"},
         7,
         [] { return StageGroup_editing_instrument_get(4) == 3; }},
        {{"stage_groups"}, Array(), [&] { return song.stage_groups.size() == 1; }},
        {{"instruments", 0, "midi_channel"}, 5000, [] { return Instrument_midi_channel_get(3) == 127; }},
        {{"synth", "master_volume"}, 1e9, [&] { return song.synth.master_volume == 1.0f; }},
        {{"global_bpm"}, NAN, [&] { return song.global_bpm == 120.0f; }},
    };
    for (const Case& each : cases) {
        // The distance from the start of the array is the number of the case in the list.
        SCOPED_TRACE(testing::Message() << "case " << &each - cases);
        open("current.wh");
        at(each.route) = each.value;
        // Fatal, so that `holds` never looks at a song that did not load.
        ASSERT_TRUE(load());
        EXPECT_TRUE(each.holds());
        expect_sound_song();
        // Repairs are silent, unlike the refusals, which report an error.
        EXPECT_THAT(take_errors(), IsEmpty());
    }
}

/// Among many notes, with ids both close together and far apart, each repeat of an id is given a new one,
/// wherever the first stands, and every other note keeps its own: in a song whose ids lie within a few times
/// its number of records, and in one whose ids lie far beyond it.
TEST_F(SongFile, RepeatedIdsAmongManyAreRenamedAndTheRestKept) {
    constexpr int64_t count = 3000;
    struct Spread {
        EntityId far_apart;
        EntityId close_together; ///< Beyond those far apart.
    };
    constexpr EntityId first = 1000; ///< Beyond the records of a new song.
    // In the first round the ids run from 1003 to 9997 and from 20,000 to 22,998, for about 3000
    // records. In the second they reach 3,000,000 and then start again at 10,000,000.
    for (const Spread spread : {Spread{3, 20'000}, Spread{1000, 10'000'000}}) {
        SCOPED_TRACE(spread.close_together);
        files->new_song();
        std::vector<EntityId> ids;
        for (int64_t i = 0; i < count; ++i) {
            // Odd indexes give the spread ids and even ones the close ids, so the two ranges
            // alternate in the list. The close ids go up in steps of two, which leaves every other
            // number free.
            ids.push_back(i % 2 ? first + i * spread.far_apart : spread.close_together + i);
        }
        // Taken from the start, the middle and the end, and from both ranges: 20,000, 1003, 21,500
        // and 9997 in the first round.
        const std::vector<EntityId> repeats = {ids[0], ids[1], ids[count / 2], ids[count - 1]};
        // Unused ids right next to used ones, 1004 and 20,001 in the first round. They are no
        // repeats and must come back unchanged.
        const std::vector<EntityId> beside_others = {ids[1] + 1, spread.close_together + 1};
        {
            const WriteLock lock;
            // `as_const` gives all three pointers the same type, without which the list would not
            // compile.
            for (const auto* list : {&std::as_const(ids), &repeats, &beside_others}) {
                for (const EntityId id : *list) {
                    // The position is the number of notes so far. It rises with each note, so the
                    // order by position is the order of insertion and the loaded ids can be
                    // compared by index.
                    notes().push_back({id, std::ssize(notes()), 60, 48, 100});
                }
            }
        }
        ASSERT_TRUE(files->save_song(path("repeats.wh"), false));
        ASSERT_TRUE(files->load_song(path("repeats.wh"), false));

        std::vector<EntityId> loaded;
        for (const Note& note : notes()) {
            loaded.push_back(note.id);
        }
        // Expects 3000 + 4 + 2 notes. It is fatal because the subspans below rely on this size.
        ASSERT_THAT(loaded, SizeIs(ids.size() + repeats.size() + beside_others.size()));
        EXPECT_TRUE(std::equal(ids.begin(), ids.end(), loaded.begin()));
        const auto renamed = std::span(loaded).subspan(ids.size(), repeats.size());
        // A new id must lie above all the ids given, beyond 22,998 in the first round, so it can't
        // meet an id that stands later in the file.
        const EntityId highest = std::ranges::max(ids);
        EXPECT_TRUE(std::ranges::all_of(renamed, [&](EntityId id) { return id > highest; }));
        // A set drops duplicates, so equal sizes mean that the new ids also differ from each
        // other.
        EXPECT_EQ(std::set(renamed.begin(), renamed.end()).size(), renamed.size());
        EXPECT_TRUE(std::ranges::equal(std::span(loaded).last(beside_others.size()), beside_others));
        expect_sound_song();
    }
}

TEST_F(SongFile, GroupsThatALoadLaysOutAtTheFarEndComeBackWhereTheyWere) {
    open("current.wh");
    // Leaves only ten rows before the farthest one, so the groups that follow have little room.
    at({"stage_groups", 0, "y_pos"}) = farthest_group_row - 10;
    // This group has an id but no row of its own, so the load has to find a place for it.
    Dictionary empty_group;
    empty_group["id"] = 99;
    Array(stored["stage_groups"]).push_back(empty_group);
    ASSERT_TRUE(load());
    expect_sound_song();
    // Taken after the first load, not from the file, since that load may move groups. A second
    // load must then change nothing more.
    const std::string loaded = snapshot();
    ASSERT_TRUE(files->save_song(path("again.wh"), false));
    ASSERT_TRUE(files->load_song(path("again.wh"), false));
    EXPECT_EQ(snapshot(), loaded);
}

TEST_F(SongFile, ReadsTheOlderLayout) {
    put("user/autosave.wh", fixture_bytes("older.wh"));
    files->init();
    expect_sound_song();
    EXPECT_EQ(song.current_song_path, "old.wh");
    EXPECT_EQ(song.pan_zoom.zoom, 2.0f);
    EXPECT_EQ(song.pan_zoom.view_matrix_translation.get(), Vec2{});
    EXPECT_EQ(song.pan_zoom.window_size.get(), Vec2{});
    EXPECT_EQ(song.global_time_signature_num, 6);
    EXPECT_EQ(song.global_time_signature_denom, 8);
    EXPECT_EQ(song.global_bpm, 100.0f);
    EXPECT_EQ(song.synth.master_volume, 0.8f);
    EXPECT_EQ(song.synth.delay_unit.amount, 1.0f);
    EXPECT_EQ(song.ticks_per_beat, 192);
    // Brings the four settings to one type, in the order channel, program, volume and pan.
    const auto settings = [&](size_t index) {
        const Instrument& each = song.instruments[index];
        return std::vector<int64_t>{static_cast<int64_t>(each.midi_channel.get()),
                                    static_cast<int64_t>(each.soundfont_program.get()), each.volume,
                                    each.pan};
    };
    EXPECT_THAT(settings(0), ElementsAre(0, 11, 127, 63));
    EXPECT_THAT(settings(1), ElementsAre(2, 33, 90, 20));
    EXPECT_EQ(song.instruments[1].delay_send, 0.25f);
    ASSERT_THAT(song.instruments[0].control_change_graphs, SizeIs(1));
    EXPECT_EQ(song.instruments[0].control_change_graphs[0].controller, 64u);
    EXPECT_TRUE(song.instruments[1].control_change_graphs.empty());

    // Notes and controller changes go from 96 to 192 ticks per beat; pages and their changes do not.
    EXPECT_THAT(positions(notes(0)), ElementsAre(0, 96));
    EXPECT_EQ(notes(0)[0].length, 96);
    EXPECT_EQ(notes(0)[1].velocity, 127);
    EXPECT_THAT(positions(notes(1)), ElementsAre(192));
    // The file holds -3, which doubles to -6; negative positions are scaled like the others.
    EXPECT_THAT(positions(song.control_change_graph_contents[0].changes), ElementsAre(-6));
    EXPECT_EQ(song.pages[0].length, 1152);
    EXPECT_THAT(positions(song.pages[0].tempo_changes), ElementsAre(576));
    EXPECT_EQ(song.pages[0].tempo_changes[0].bpm, 80.0f);
    ASSERT_THAT(song.pages, SizeIs(3));
    EXPECT_EQ(song.pages[1].length, 576);
    EXPECT_EQ(song.pages[2].name, "Shelved");
    EXPECT_TRUE(song.pages[2].archived);

    // An entry refers to its page by id, so the names are looked up to make the order readable.
    std::vector<Text> play_order;
    for (const PageArrangeEntry& entry : song.page_arrangement) {
        play_order.push_back(Page_name_get(entry.page));
    }
    EXPECT_THAT(play_order, ElementsAre("Old ♭", "Old ♭", "Unlisted"));
    EXPECT_EQ(song.viewing_page_entry, song.page_arrangement[0].id);

    ASSERT_THAT(song.stage_groups, SizeIs(2));
    EXPECT_THAT(song.stage_groups[1].instruments, ElementsAre(instruments_at(1)));
    EXPECT_EQ(song.stage_groups[1].y_pos, (72 - 48) + rows_per_lane + 3);
}

TEST_F(SongFile, RescalingAnOlderFileRoundsHalvesAwayFromZero) {
    // At 384 ticks a position of 3 becomes 3 * 192 / 384 = 1.5 and is rounded to 2, while -3
    // becomes -1.5 and then -2. Cutting off the fraction would give 1 and -1. At 192 the scale is
    // one and both stay as they are.
    for (const auto& [ticks_per_beat, note, change] : {std::tuple{384, 2, -2}, {192, 3, -3}}) {
        open("older.wh");
        stored["ticks_per_beat"] = ticks_per_beat;
        // The inner route reads the first instrument's instance id, which is the key of its
        // contents within the page. The x of "pos" is the position in ticks.
        at({"pages", 0, "instrument_contents", at({"instruments", 0, "instance_id"}), "notes", 0, "pos"}) =
            Vector2i(3, 60);
        ASSERT_TRUE(load());
        EXPECT_EQ(notes()[0].song_pos, note);
        EXPECT_EQ(song.control_change_graph_contents[0].changes[0].song_pos, change);
    }
}

TEST_F(SongFile, UndefinedInstancesOfAnOlderFileAreReportedAndPassedOver) {
    open("older.wh");
    // No contents are stored under 1 and no page under 2, so each change leaves one reference
    // without a target.
    at({"instruments", 1, "instance_id"}) = 1;
    at({"page_arrangement", 0}) = 2;
    ASSERT_TRUE(load());
    EXPECT_THAT(
        take_errors(),
        ElementsAre(testing::StartsWith("Can't find InstrumentContents of Instrument "), "Can't find Page"));
    expect_sound_song();
    // One of the three entries and one of the two groups of the unchanged file are gone.
    EXPECT_THAT(song.page_arrangement, SizeIs(2));
    EXPECT_THAT(song.stage_groups, SizeIs(1));
}

} // namespace
} // namespace wh::test
