/*
 * Feeds the editor damaged songs and checks that the errors it logs are exactly the expected ones.
 * The first test writes a distorted copy of a fixture song, loads it, then plays, drags and checks
 * the sound, over and over. The second builds records through the raw accessors and counts the
 * reports. Both read the fixture's `log`, so errors that are expected have to be cleared before
 * the next check.
 */
#include "files/disk.hpp"
#include "files/file_io.hpp"
#include "support/editor_test.hpp"
#include "support/sound_song.hpp"

#include <cmath>
#include <random>

namespace wh::test {
namespace {

using namespace godot;

struct AbsurdSongs : EditorTest {
    /// A copy in which one number in ten is out of all proportion.
    Variant exaggerate(const Variant& value) {
        switch (value.get_type()) {
        case Variant::DICTIONARY: {
            // `duplicate` is shallow, so nested containers are still shared here. The recursion
            // below puts a copy in place of each one, which keeps the caller's song intact for the
            // next round.
            Dictionary copy = Dictionary(value).duplicate();
            const Array keys = copy.keys();
            for (int64_t i = 0; i < keys.size(); ++i) {
                copy[keys[i]] = exaggerate(copy[keys[i]]);
            }
            return copy;
        }
        case Variant::ARRAY: {
            Array copy = Array(value).duplicate();
            for (int64_t i = 0; i < copy.size(); ++i) {
                copy[i] = exaggerate(copy[i]);
            }
            return copy;
        }
        case Variant::INT:
        case Variant::FLOAT:
            // An integer that is hit comes back as a float, so the loader also meets numbers of
            // the wrong type.
            return random() % 10 == 0 ? Variant(extreme()) : value;
        case Variant::VECTOR2:
            return random() % 10 == 0 ? Variant(Vector2(extreme(), extreme())) : value;
        default:
            return value;
        }
    }

    float extreme() {
        const float values[] = {0, 1, -1, 1e-30f, 99, -99, 1e6f, 2e9f, -2e9f, 1e30f, INFINITY, NAN};
        return values[random() % std::size(values)];
    }

    // The fixed seed gives the same sequence in each run, so the copy number in a failure's trace
    // leads back to the same song.
    std::mt19937 random{1};
};

TEST_F(AbsurdSongs, WhateverLoadsCanBeDrawnEditedAndPlayed) {
    Dictionary intact;
    ASSERT_FALSE(read_dictionary_file(WH_FIXTURES "/current.wh", intact));
    int loaded = 0;
    for (int copy = 0; copy < 200 && !HasFailure(); ++copy) {
        SCOPED_TRACE(testing::Message() << "copy " << copy);
        ASSERT_FALSE(write_dictionary_file("user://absurd.wh", exaggerate(intact)));
        if (!file_io->load_song("user://absurd.wh", false)) {
            // A refused song is a valid outcome. Its errors are dropped so that they don't count
            // against the next copy.
            log.clear();
            continue;
        }
        ++loaded;
        frames(2);
        command(WH_Command_Player_TogglePlay);
        command(WH_Command_View_SetIdeal);
        // The drag falls between the two toggles of playback, so the edit and the player meet in
        // one song.
        const Vector2 middle = custom_rect(0).get_center();
        drag(middle, middle + Vector2(80, 30));
        command(WH_Command_Player_TogglePlay);
        expect_sound_song();
        EXPECT_THAT(log.errors(), testing::IsEmpty());
    }
    // If the loader refused most copies, the loop above would pass without testing much.
    EXPECT_GT(loaded, 150);
}

// What the raw accessors leave out of a record, the window does without, and says once for each row.
TEST_F(AbsurdSongs, AHalfMadeInstrumentOrPageIsReportedOnce) {
    const EntityId instrument = instruments_create();
    StageGroup_instruments_append(stage_groups_at(0), instrument);
    const EntityId page = pages_create();
    viewing_page_entry_set_wrapped(page_arrangement_create(page));
    // The second round would add a second set of reports if they were not held back.
    for (int round = 0; round < 2; ++round) {
        frames(5);
        command(WH_Command_Player_TogglePlay);
        frames(5);
        command(WH_Command_Player_TogglePlay);
    }
    viewing_page_entry_set_wrapped(page_arrangement_at(0));
    frames(5);
    const auto missing = [](EntityId owner, EntityId on_page) {
        return "ERROR: Can't find InstrumentContents of Instrument " + std::to_string(owner) + " on Page " +
               std::to_string(on_page) + " (instrument_contents_create makes it)";
    };
    // Two instruments on two pages make four pairs, and just the first instrument on the first
    // page has its contents.
    EXPECT_THAT(log.errors(),
                testing::UnorderedElementsAre(missing(instruments_at(0), page), missing(instrument, page),
                                              missing(instrument, pages_at(0))));
    log.clear();
}

} // namespace
} // namespace wh::test
