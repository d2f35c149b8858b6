/*
 * Calls the model's accessors on the small song the BareModel fixture builds and checks what each
 * call leaves behind: the value, the announcement to listeners, the undo record, the unsaved mark
 * and any error. The later tests cover missing owners, bad indexes, lookups among duplicates and
 * the order in which events are kept. Errors collect in the fixture, so a test that causes them
 * must take them before it ends.
 */
#include "bare_model.hpp"

#include <cmath>
#include <functional>

namespace wh::test {
namespace {

using Accessors = BareModel;

TEST_F(Accessors, EachWritePathAnnouncesRecordsAndMarksAsItShould) {
    const EntityId note = add_note(0);
    int signals = 0;
    hooks().gdata_notify_edit_applied = [&](const EditRecord&) { ++signals; };
    // The cases run in order and build on each other: "unchanged" needs the 61 written by
    // "undoable", and "same text" needs the empty text set just before it. Values are compared
    // with ==, so -0.0 over 0.0 counts as no change, while NaN differs even from itself and
    // writing it twice gives two signals and two records. Pending and applied writes are announced
    // but leave no record.
    const struct {
        const char* what;
        std::function<void()> change;
        int signals, records;
        bool unsaved;
    } cases[] = {
        {"undoable", [&] { Note_pitch_set(note, 61); }, 1, 1, true},
        {"unchanged", [&] { Note_pitch_set(note, 61); }, 0, 0, false},
        {"pending", [&] { Note_pitch_set_needs_commit(note, 62); }, 1, 0, true},
        {"direct", [&] { Note_playing_set(note, true); }, 0, 0, false},
        {"applied, saved", [&] { Instrument_mute_set_unwrapped(instrument, true); }, 1, 0, true},
        {"applied, not saved", [] { Player_loop_set(true); }, 1, 0, false},
        {"selection", [&] { InstrumentContents_selected_notes_append(instrument, page, note); }, 1, 1, false},
        {"drag origin", [&] { InstrumentContents_selected_notes_origins_append(instrument, page, 5); }, 0, 0,
         false},
        {"clipboard", [] { SelectionCopy_tempo_changes_create(); }, 1, 0, false},
        {"page name", [&] { Page_name_set(page, "Verse"); }, 1, 1, true},
        {"same name", [&] { Page_name_set(page, std::string("Verse")); }, 0, 0, false},
        {"delay send", [&] { Instrument_delay_send_set(instrument, 0.5F); }, 1, 1, true},
        {"minus zero", [] { Grid_cell_world_height_set(-0.0F); }, 0, 0, false},
        {"NaN twice", [] { Grid_cell_world_height_set(NAN), Grid_cell_world_height_set(NAN); }, 2, 2, true},
        {"empty text over none", [] { soundfont_path_set(""); }, 1, 0, true},
        {"same text", [] { soundfont_path_set(""); }, 0, 0, false},
        {"one component",
         [] {
             // A pair is announced once as a whole, even if just one of its components changes.
             PanZoom_window_size_set({0, 2});
         },
         1, 0, true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        // Clears the mark left by the previous case, so unsaved reflects this change alone.
        mark_saved();
        signals = 0;
        // The history grows across the cases, so the difference is what counts.
        const int before = debug_edits_count();
        each.change();
        EXPECT_EQ(signals, each.signals);
        EXPECT_EQ(debug_edits_count() - before, each.records);
        EXPECT_EQ(has_unsaved_changes(), each.unsaved);
    }
    // The direct write sends no signal and leaves no record, so its effect has to be read back.
    EXPECT_TRUE(Note_playing_get(note));
    EXPECT_EQ(Page_name_get(page), "Verse");
}

TEST_F(Accessors, AMissingOwnerIsReportedOnceUnderTheAccessorsNameAndTakesNoId) {
    // Compared at the end, because a create that fails must not use up an id.
    const int64_t counter = edit_context().id_gen;
    EXPECT_EQ(Note_pitch_get(99), 0);
    StageGroup_y_midi_note_end_set_unwrapped_needs_commit(99, 1);
    EXPECT_EQ(Page_tempo_changes_create(99), 0);
    EXPECT_EQ(InstrumentContents_selected_notes_index_of(instrument, 99, 1), 0);
    // The exact list shows that each of the four calls reports once, in order, with the accessor's
    // full name, the record type and the attempted operation.
    EXPECT_THAT(
        take_errors(),
        ElementsAre(
            "Note_pitch_get: cannot find Note (trying to get pitch)",
            "StageGroup_y_midi_note_end_set_unwrapped_needs_commit: cannot find StageGroup (trying to "
            "set_needs_commit y_midi_note_end)",
            "Page_tempo_changes_create: cannot find Page (trying to create tempo_changes)",
            "InstrumentContents_selected_notes_index_of: cannot find InstrumentContents (trying to "
            "index_of_value selected_notes)"));
    EXPECT_EQ(edit_context().id_gen, counter);
}

TEST_F(Accessors, ABadIndexOrElementIsReportedAndChangesNothing) {
    // The song has a single page, so index 0 is the one valid position for reading or moving.
    // Creating at 1 would append, whereas 2 would leave a gap. Id 99 belongs to nothing, and the
    // page's selection lists are empty.
    const std::function<void()> calls[] = {
        [] { EXPECT_EQ(pages_at(1), 0); },
        [] { EXPECT_EQ(pages_create_at(2), 0); },
        [] { pages_remove_at(-1); },
        [] { pages_move(0, 1); },
        [] { pages_move(1, 0); },
        [] { pages_destroy(99); },
        [&] { instrument_contents_destroy(instrument, 99); },
        [&] { Page_selected_tempo_changes_insert(page, 7, 1); },
        [&] { Page_selected_tempo_changes_origins_remove_at(page, 0); },
    };
    for (const auto& call : calls) {
        call();
        // Taking the errors after each call proves one report per call and leaves none for the
        // fixture's closing check.
        EXPECT_EQ(take_errors().size(), 1);
    }
    EXPECT_THAT(ids(model_state().pages), ElementsAre(page));
    EXPECT_THAT(history(), IsEmpty());
}

TEST_F(Accessors, AreRefusedAfterDeinit) {
    deinit();
    // The fixture's destructor calls deinit as well, so repeating it must be harmless and log
    // nothing.
    deinit();
    EXPECT_EQ(pages_create(), 0);
    ticks_per_beat_set(96);
    // One error for each refused write, the create and the set.
    EXPECT_EQ(take_errors().size(), 2);
    EXPECT_TRUE(model_state().pages.empty());
    EXPECT_EQ(model_state().ticks_per_beat, 0);
}

TEST_F(Accessors, CreateConstructFillsTheFieldsItNames) {
    // The reference is used up before another page is created, so it cannot go stale. The name is
    // not a parameter and stays unset.
    const Page& made = *find_page(pages_create_construct(1, 2, 3, true));
    EXPECT_EQ(std::tuple(made.length, made.intro_length, made.outro_length, made.archived, made.name),
              std::tuple(1, 2, 3, true, std::nullopt));
    const StageGroup& group = *find_stage_group(stage_groups_create_construct(1, 2, 3, 4));
    EXPECT_EQ(
        std::tuple(group.editing_instrument, group.y_pos, group.y_midi_note_begin, group.y_midi_note_end),
        std::tuple(1U, 2, 3, 4));
    const EntityId last = page_arrangement_create_construct(page, true);
    // Page 7 does not exist, yet the entry is accepted. Index 0 puts it ahead of the one created
    // before it.
    const EntityId first = page_arrangement_create_at(7, 0);
    EXPECT_THAT(ids(model_state().page_arrangement), ElementsAre(first, last));
    EXPECT_EQ(PageArrangeEntry_page_get(first), 7);
    EXPECT_TRUE(PageArrangeEntry_skip_get(last));
}

TEST_F(Accessors, OfEqualRowsOrValuesTheFirstIsFound) {
    instrument_contents_create(instrument, page);
    // The rows are now (5, 6), then the fixture's row, then its duplicate. The pair is therefore
    // found at 1, and the swapped pair (6, 5) gives 3, the row count, meaning not found.
    instrument_contents_create_at(5, 6, 0);
    EXPECT_EQ(instrument_contents_index_of(instrument, page), 1);
    EXPECT_EQ(instrument_contents_index_of(6, 5), 3);

    // The values land at indexes 0, 1 and 2, so the search for -9 must stop at 1 although index 2
    // holds it too.
    for (const int64_t value : {4, -9, -9}) {
        Page_selected_tempo_changes_origins_append(page, value);
    }
    EXPECT_EQ(Page_selected_tempo_changes_origins_index_of(page, -9), 1);
    EXPECT_EQ(Page_selected_tempo_changes_origins_at(page, 2), -9);
    EXPECT_FALSE(Page_selected_tempo_changes_origins_contains(page, 9));
}

TEST_F(Accessors, AnEventGoesBeforeThoseAtItsPosition) {
    const EntityId a = add_note(-96);
    const EntityId c = add_note(0);
    const EntityId d = add_note(96);
    // Created at position 0, b goes ahead of c, which is already there.
    const EntityId b = InstrumentContents_notes_create(instrument, page);
    EXPECT_THAT(ids(row().notes), ElementsAre(a, b, c, d));
    // Leaves the front and joins d at 96, again going ahead of it.
    Note_song_pos_set(a, 96);
    EXPECT_THAT(ids(row().notes), ElementsAre(b, c, a, d));
    // Moving back to 0 puts d in front of both b and c.
    Note_song_pos_set(d, 0);
    EXPECT_THAT(ids(row().notes), ElementsAre(d, b, c, a));
    // Position 50 still lies between b at 0 and a at 96, so the order stays.
    Note_song_pos_set(c, 50);
    EXPECT_THAT(ids(row().notes), ElementsAre(d, b, c, a));
    Note_song_pos_set(d, 500);
    EXPECT_THAT(ids(row().notes), ElementsAre(b, c, a, d));
}

TEST_F(Accessors, TheClipboardPlacesEventsByAScanAsItMayBeOutOfOrder) {
    const EntityId early = SelectionCopy_tempo_changes_create_construct(-96, 60);
    const EntityId middle = SelectionCopy_tempo_changes_create_construct(-48, 60);
    const EntityId late = SelectionCopy_tempo_changes_create_construct(100, 60);
    // Leaves the positions as 100, -96, -48, which is no longer sorted.
    SelectionCopy_tempo_changes_move(2, 0);
    // The requested index 3 gives way to the event's position, 0. A scan from the front stops at
    // once at 100 and inserts there, whereas a binary search would pass -96 and -48 and end up
    // last.
    const EntityId added = SelectionCopy_tempo_changes_create_at(3);
    const ModelList<TempoChange>& changes = model_state().selection_copy.tempo_changes;
    EXPECT_THAT(ids(changes), ElementsAre(added, late, early, middle));
    // The scan passes the added event at 0 and stops at 100, so 50 goes between them.
    TempoChange_song_pos_set(middle, 50);
    EXPECT_THAT(ids(changes), ElementsAre(added, middle, late, early));
}

TEST_F(Accessors, RecordingNotesStayInOrderOfArrival) {
    const EntityId first = instrument_contents_create_recording_note(row(), 96, 60, 1, 100);
    // Position 0 arrives after 96 and stays second, unlike in the sorted list of notes.
    const EntityId second = instrument_contents_create_recording_note(row(), 0, 60, 1, 100);
    note_set_length_unrecorded(*find_note(first), 30);
    EXPECT_THAT(ids(row().recording_notes), ElementsAre(first, second));
    EXPECT_EQ(Note_length_get(first), 30);
    // Neither adding recording notes nor changing their length reaches the undo history.
    EXPECT_THAT(history(), IsEmpty());
}

} // namespace
} // namespace wh::test
