/*
 * Checks what editing operations do to the notes of a page, and how the arrangement is then read
 * back in play order. Tests place notes at chosen ticks, run an operation and compare starts and
 * lengths, or pitches. A quarter note is 192 ticks here, so a pair of eighths spans 192 and its
 * second eighth lies on 96, or later with swing. Positions count from a page's own tick 0, so
 * notes in an intro are negative.
 */
#include "fixture.hpp"

namespace wh::test {
namespace {

using Notes = EditingTest;

// At the starting amount the swung point is 101, at 0.3 it is 110. Only an end on the old point
// moves and the other stays, so 101 to 192 becomes 110 to 192, with length 82.
TEST_F(Notes, SwingMovesTheEndsThatLieOnASwungPoint) {
    Grid_swing_on_set_wrapped(true);
    const EntityId starting = add_note(101, 60, 91);
    const EntityId ending = add_note(0, 60, 101);
    // This is 101 in the pair before tick 0, as -192 + 101 = -91, so it goes to -192 + 110 = -82.
    const EntityId in_intro = add_note(-91, 60, 91);
    const EntityId straight = add_note(96, 60, 48);
    // It ends at 298, but its start would go from 293 to 302, past that end. It keeps its length
    // and is put to end at 302, hence 297.
    const EntityId very_short = add_note(293, 60, 5);
    const EntityId elsewhere = add_note(101, 60, 91, 100, instrument, add_page());

    as_one_step([] { Grid_swing_amount_set_wrapped(0.3f); });
    EXPECT_EQ(span_of(starting), (SongSpan{110, 82}));
    EXPECT_EQ(span_of(ending), (SongSpan{0, 110}));
    EXPECT_EQ(span_of(in_intro), (SongSpan{-82, 82}));
    EXPECT_EQ(span_of(straight), (SongSpan{96, 48}));
    EXPECT_EQ(span_of(very_short), (SongSpan{297, 5})) << "ends where its start would have gone";
    EXPECT_EQ(span_of(elsewhere), (SongSpan{101, 91}));
}

/// Notes at and around the swung point of `from`, in several pairs of cells and in an intro, shorter and
/// longer than the way to the other points. None starts or ends on a swung point of the amounts `passed`
/// while that is not the first one, for there the notes that were there could not be told from those that the
/// swing takes there.
std::vector<SongSpan> spans_around_swung_point(float from, const std::vector<float>& passed) {
    const int64_t unit = note_value_ticks(Grid_swing_for_denom_get());
    const int64_t old_point = unit + swing_offset(unit, from);
    // floor_mod keeps positions in the intro comparable: -91 gives 101 of 192, where % would give
    // -91 and miss the point.
    const auto on_a_passed_point = [&](int64_t song_pos) {
        return std::ranges::any_of(passed, [&](float amount) {
            const int64_t point = unit + swing_offset(unit, amount);
            return point != old_point && floor_mod(song_pos, 2 * unit) == point;
        });
    };
    std::vector<SongSpan> spans;
    // With eighths at 0.1, 91 reaches from the swung point 101 to the end of the pair, 101 reaches
    // it from tick 0, and 9 is the way from there to 110, the point at 0.3.
    for (const int64_t length : {1, 2, 4, 5, 8, 9, 10, 14, 91, 101, 150, 192, 384}) {
        for (const int64_t start : {old_point, old_point - length, old_point + 1, int64_t{0}, int64_t{48}}) {
            for (const int64_t pairs_later : {-1, 0, 3}) {
                const int64_t song_pos = start + pairs_later * 2 * unit;
                // Either end on a passed point spoils the comparison: a note put on 110 stays
                // there when 0.1 becomes 0.3, but the way back would take it to 101.
                if (!on_a_passed_point(song_pos) && !on_a_passed_point(song_pos + length)) {
                    spans.push_back({song_pos, length});
                }
            }
        }
    }
    return spans;
}

TEST_F(Notes, SwingFollowedByItsReverseBringsEveryNoteBack) {
    // Sets the grid for a trip while the page has no notes. 0 stands for the switch being off,
    // with 0.1 left behind as the amount that turning it on brings in.
    const auto swing_at = [](float amount) {
        Grid_swing_on_set_unwrapped(amount != 0);
        Grid_swing_amount_set_unwrapped(amount != 0 ? amount : 0.1f);
        Grid_swing_amount_previously_adjusted_notes_set(amount);
    };
    const auto amount = [](float value) { return [value] { Grid_swing_amount_set_wrapped(value); }; };
    const auto turn = [](bool on) { return [on] { Grid_swing_on_set_wrapped(on); }; };
    const auto denom = [](int64_t value) { return [value] { Grid_swing_for_denom_set_wrapped(value); }; };
    const auto drag = [](std::vector<float> amounts) {
        return [amounts] {
            for (const float each : amounts) {
                Grid_swing_amount_set_wrapped_needs_commit(each);
            }
            commit();
        };
    };
    struct Trip {
        float from;
        std::vector<float> passed;
        std::function<void()> there;
        std::function<void()> back;
    };
    // Each trip ends on the grid it began with, so the next one finds eighths again after
    // denom(16) and denom(8). With sixteenths the eighths lose their swing, 120 going to 96, hence
    // the 0 in that trip's passed amounts.
    const Trip trips[] = {
        {0.1f, {0.3f}, amount(0.3f), amount(0.1f)},
        {0.3f, {0.1f}, amount(0.1f), amount(0.3f)},
        {0.1f, {1.0f}, amount(1.0f), amount(0.1f)},
        {0.9f, {0.2f}, amount(0.2f), amount(0.9f)},
        {0.1f, {0.0f}, turn(false), turn(true)},
        {0.0f, {0.1f}, turn(true), turn(false)},
        {0.5f, {0.0f}, denom(16), denom(8)},
        {0.1f, {0.2f, 0.3f}, drag({0.2f, 0.3f}), drag({0.2f, 0.1f})},
    };
    for (const Trip& trip : trips) {
        swing_at(trip.from);
        std::vector<EntityId> notes;
        const std::vector<SongSpan> spans = spans_around_swung_point(trip.from, trip.passed);
        for (const SongSpan& span : spans) {
            notes.push_back(add_note(span.song_pos, 60, span.length));
        }
        trip.there();
        // A note shorter than the move must not be squeezed to nothing on the way.
        for (const EntityId note : notes) {
            EXPECT_GT(Note_length_get(note), 0);
        }
        trip.back();
        // Notes and spans were filled in the same order, so an index names the same one in both.
        // The notes then go, so that none is left on the points of the next trip.
        for (size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(span_of(notes[i]), spans[i]) << "from " << trip.from << " and back";
            InstrumentContents_notes_destroy(instrument, page, notes[i]);
        }
    }
}

// With sixteenths 48 becomes a swung point and goes to 50, while 101 is no longer one and returns
// to 96. Switching off takes 50 back to 48, and an amount set while off moves nothing.
TEST_F(Notes, SwingFollowsItsNoteValueAndItsSwitch) {
    Grid_swing_on_set_wrapped(true);
    add_note(48);
    add_note(101);
    as_one_step([] { Grid_swing_for_denom_set_wrapped(16); });
    EXPECT_THAT(positions(row().notes), ElementsAre(50, 96));
    as_one_step([] { Grid_swing_on_set_wrapped(false); });
    Grid_swing_amount_set_wrapped(1.0f);
    EXPECT_THAT(positions(row().notes), ElementsAre(48, 96));
}

// The second amount has to find the note where the first one left it: 101 goes to 110, then to
// 120.
TEST_F(Notes, ASwingDragIsOneStep) {
    Grid_swing_on_set_wrapped(true);
    const EntityId note = add_note(101);
    as_one_step([] {
        Grid_swing_amount_set_wrapped_needs_commit(0.3f);
        Grid_swing_amount_set_wrapped_needs_commit(0.5f);
        commit();
    });
    EXPECT_EQ(Note_song_pos_get(note), 120);
}

// Cells are 48 wide. A length of 10 would round to nothing, so it becomes one cell. The long
// note's 100 becomes 96, though its old end, 123, lies nearer to 144.
TEST_F(Notes, QuantizeKeepsAtLeastOneCell) {
    const EntityId short_note = add_selected_note(50, 60, 10);
    const EntityId long_note = add_selected_note(23, 60, 100);
    const EntityId unselected = add_note(50, 60, 10);
    as_one_step(quantize_selected_notes);
    EXPECT_EQ(span_of(short_note), (SongSpan{48, 48}));
    EXPECT_EQ(span_of(long_note), (SongSpan{0, 96}));
    EXPECT_EQ(span_of(unselected), (SongSpan{50, 10}));
}

// All selected notes move by one amount, cut to what the outermost allows, so intervals stay: 72
// and 60 up by 144 move by 127 - 72 = 55, to 127 and 115. A note already outside has no room
// outwards but may come back: 200 and 60 down by 100 move by 60, where the lower one reaches 0.
TEST_F(Notes, TransposeStopsTheWholeSelectionAtTheKeyboardsEdge) {
    struct Case {
        std::vector<int64_t> pitches;
        int64_t semitones;
        std::vector<int64_t> expected;
    };
    const Case cases[] = {
        {{72, 60}, 12, {84, 72}},
        {{72, 60}, 12 * 12, {127, 115}},
        {{72, 60}, -12 * 12, {12, 0}},
        {{127, 10}, 1, {127, 10}},
        {{0}, -1, {0}},
        {{200, 60}, 1, {200, 60}}, // put there by a script: it may come back, but goes no further out
        {{200, 60}, -100, {140, 0}},
        {{-5}, 3, {-2}},
    };
    for (const Case& each : cases) {
        std::vector<EntityId> selected;
        for (const int64_t pitch : each.pitches) {
            selected.push_back(add_selected_note(0, pitch));
        }
        const EntityId unselected = add_note(0, 60);
        transpose_selected_notes(each.semitones);
        std::vector<int64_t> pitches;
        for (const EntityId note : selected) {
            pitches.push_back(Note_pitch_get(note));
            // Deselects too, so the next case finds no ids of destroyed notes in the selection.
            InstrumentContents_notes_destroy_and_deselect(instrument, page, note);
        }
        EXPECT_EQ(pitches, each.expected) << each.semitones;
        EXPECT_EQ(Note_pitch_get(unselected), 60);
        InstrumentContents_notes_destroy(instrument, page, unselected);
    }
    add_selected_note(0, 120);
    as_one_step([] { transpose_selected_notes(12); });
}

// The take is recorded out of order, 100 before 5. Committing puts it in order, and the note at
// 100 keeps the id it had while recording.
TEST_F(Notes, ATakeKeepsItsIdsAndIsQuantizedOnRequest) {
    const EntityId late = instrument_contents_create_recording_note(row(), 100, 60, 7, 90);
    instrument_contents_create_recording_note(row(), 5, 62, 7, 90);
    as_one_step(commit_recording_notes);
    EXPECT_THAT(positions(row().notes), ElementsAre(5, 100));
    EXPECT_EQ(row().notes.back().id, late);
    EXPECT_TRUE(row().recording_notes.empty());

    Player_quantize_set(true);
    const EntityId snapped = instrument_contents_create_recording_note(row(), 190, 60, 7, 90);
    commit_recording_notes();
    EXPECT_EQ(span_of(snapped), (SongSpan{192, 48}));
}

// The first page is 3072 long, so -48 on the second is 3024 in the song and the result stays 0. On
// the first page, -24 does lie before the start.
TEST_F(Notes, TheEarliestPositionCountsThePagesBefore) {
    add_note(-48, 60, 48, 100, instrument, append_page(768));
    EXPECT_EQ(earliest_note_pos(), 0);
    add_note(-24);
    EXPECT_EQ(earliest_note_pos(), -24);
}

using EventCursor = EditingTest;

// The entries start at 0, 768, 2304 and 2404, the first page playing again as entry 3. Intro notes
// of entry 1 fall among the events of entry 0: 768 - 96 = 672 and 768 - 68 = 700. On one tick a
// change comes before the notes, and an earlier entry's note before a later one's. Entry 2 has no
// events and only adds its 100 ticks.
TEST_F(EventCursor, MergesTheArrangementInPlayOrder) {
    const EntityId bend = add_controller_lane(instrument, pitch_wheel_controller);
    Page_length_set(page, 768);
    add_note(700, 60);
    add_change(bend, 700, 64);
    const EntityId second = append_page(1536);
    add_note(-96, 61, 48, 100, instrument, second);
    add_note(-68, 62, 48, 100, instrument, second);
    append_page(100);
    page_arrangement_create_construct(page, true);

    // Entry, tick, and the pitch of a note or the controller of a change.
    using Seen = std::tuple<int32_t, int64_t, int64_t>;
    std::vector<Seen> seen;
    InstrumentEventCursor cursor;
    instrument_event_cursor_init(cursor, *find_instrument(instrument));
    while (instrument_event_cursor_next(cursor)) {
        const bool is_note = cursor.kind == EventKind::Note;
        // offset is the start of the entry, so the note at 672 gives back its stored -96.
        EXPECT_EQ(cursor.tick - cursor.offset, is_note ? cursor.note.song_pos : cursor.change.song_pos);
        seen.emplace_back(cursor.entry_index, cursor.tick,
                          is_note ? cursor.note.pitch.get() : cursor.controller);
    }
    EXPECT_THAT(seen, ElementsAre(Seen{1, 672, 61}, Seen{0, 700, -1}, Seen{0, 700, 60}, Seen{1, 700, 62},
                                  Seen{3, 3104, -1}, Seen{3, 3104, 60}));
    EXPECT_FALSE(instrument_event_cursor_next(cursor));
}

} // namespace
} // namespace wh::test
