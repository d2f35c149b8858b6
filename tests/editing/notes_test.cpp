#include "fixture.hpp"

namespace wh::test {
namespace {

using Notes = EditingTest;

TEST_F(Notes, SwingMovesTheEndsThatLieOnASwungPoint) {
    Grid_swing_on_set_wrapped(true);
    const EntityId starting = add_note(101, 60, 91);
    const EntityId ending = add_note(0, 60, 101);
    const EntityId in_intro = add_note(-91, 60, 91);
    const EntityId straight = add_note(96, 60, 48);
    const EntityId very_short = add_note(293, 60, 5);
    const EntityId elsewhere = add_note(101, 60, 91, 100, instrument, add_page());

    as_one_step([] { Grid_swing_amount_set_wrapped(0.3f); });
    EXPECT_EQ(span_of(starting), (SongSpan{110, 82}));
    EXPECT_EQ(span_of(ending), (SongSpan{0, 110}));
    EXPECT_EQ(span_of(in_intro), (SongSpan{-82, 82}));
    EXPECT_EQ(span_of(straight), (SongSpan{96, 48}));
    EXPECT_EQ(span_of(very_short), (SongSpan{302, 5}));
    EXPECT_EQ(span_of(elsewhere), (SongSpan{101, 91}));
}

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

TEST_F(Notes, QuantizeKeepsAtLeastOneCell) {
    const EntityId short_note = add_selected_note(50, 60, 10);
    const EntityId long_note = add_selected_note(23, 60, 100);
    const EntityId unselected = add_note(50, 60, 10);
    as_one_step(quantize_selected_notes);
    EXPECT_EQ(span_of(short_note), (SongSpan{48, 48}));
    EXPECT_EQ(span_of(long_note), (SongSpan{0, 96}));
    EXPECT_EQ(span_of(unselected), (SongSpan{50, 10}));
}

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
            InstrumentContents_notes_destroy_and_deselect(instrument, page, note);
        }
        EXPECT_EQ(pitches, each.expected) << each.semitones;
        EXPECT_EQ(Note_pitch_get(unselected), 60);
        InstrumentContents_notes_destroy(instrument, page, unselected);
    }
    add_selected_note(0, 120);
    as_one_step([] { transpose_selected_notes(12); });
}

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

TEST_F(Notes, TheEarliestPositionCountsThePagesBefore) {
    add_note(-48, 60, 48, 100, instrument, append_page(768));
    EXPECT_EQ(earliest_note_pos(), 0);
    add_note(-24);
    EXPECT_EQ(earliest_note_pos(), -24);
}

using EventCursor = EditingTest;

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
