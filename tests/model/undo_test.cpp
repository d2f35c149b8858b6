/*
 * Edits a song through its setters, steps through the history with undo and redo, and compares the
 * fields and the stored tags with what is expected. A group puts a begin and an end marker around
 * its edits and is undone and redone as one step, even with another group inside it. Values set
 * through the needs_commit setters reach the history only at commit(), which wraps them in a group
 * of their own.
 */
#include "bare_model.hpp"

namespace wh::test {
namespace {

constexpr EditTag short_begin = WH_EDIT_TAG_SHORT_UNDO_GROUP_BEGIN;
constexpr EditTag short_end = WH_EDIT_TAG_SHORT_UNDO_GROUP_END;

using Undo = BareModel;

TEST_F(Undo, StepsBackAndForthUntilANewEditDropsTheTail) {
    Page_name_set(page, "Intro");
    Page_name_set(page, "Verse");
    undo();
    EXPECT_EQ(Page_name_get(page), "Intro");
    undo();
    // The history holds two edits, so this third undo finds nothing to take back.
    undo();
    EXPECT_EQ(Page_name_get(page), std::nullopt);
    // This is not an undoable edit: the redo after it still finds the name, so the tail was kept.
    ticks_per_beat_set(96);
    redo();
    EXPECT_EQ(Page_name_get(page), "Intro");

    // Takes index 1 from the undone "Verse", which leaves index 2 beyond the end.
    Page_length_set(page, 10);
    redo();
    EXPECT_EQ(Page_name_get(page), "Intro");
    EXPECT_STREQ(wh_debug_stored_edit_at(1), "WH_EDIT_TAG_Page_length");
    EXPECT_STREQ(wh_debug_stored_edit_at(2), "ERROR");
    EXPECT_STREQ(wh_debug_stored_edit_at(-1), "ERROR");
    EXPECT_THAT(take_errors(), testing::Each("wh_debug_stored_edit_at: index is beyond undo stack len"));
}

TEST_F(Undo, BringsARecordBackWithItsIdItsPlaceAndAllItOwns) {
    const EntityId middle = pages_create();
    const EntityId last = pages_create();
    Page_name_set(middle, "Bridge");
    const EntityId change = Page_tempo_changes_create_construct(middle, 5, 90);
    pages_move(0, 2);
    pages_destroy_all();

    // Deleting all the pages is one edit for each, from the last page to the first, so one undo
    // returns only the middle page, which the move had put in front.
    undo();
    EXPECT_THAT(ids(model_state().pages), ElementsAre(middle));
    undo();
    undo();
    undo();
    EXPECT_THAT(ids(model_state().pages), ElementsAre(page, middle, last));

    // Takes back the tempo change, the name and the two creations, in that order.
    for (int step = 0; step < 4; ++step) {
        undo();
    }
    EXPECT_THAT(ids(model_state().pages), ElementsAre(page));
    for (int step = 0; step < 4; ++step) {
        redo();
    }
    EXPECT_EQ(Page_name_get(middle), "Bridge");
    EXPECT_EQ(TempoChange_bpm_get(change), 90);
}

/// The history keeps nothing for a record that an edit in force put into the song, and makes room for it
/// each time the edit is undone.
TEST_F(Undo, TakesANewRecordOutAndPutsItBackAsOftenAsAsked) {
    const EntityId note =
        InstrumentContents_notes_create_construct(instrument, page, 96, 60, 48, 100, false, false, 0, 0);
    for (int round = 0; round < 3; ++round) {
        undo();
        EXPECT_EQ(try_find_note(note), nullptr);
        redo();
        ASSERT_NE(try_find_note(note), nullptr);
        EXPECT_EQ(Note_pitch_get(note), 60);
    }
}

TEST_F(Undo, ANoteDeletedWhileItSoundedComesBackSilent) {
    const EntityId note = add_note(0);
    Note_playing_set(note, true);
    InstrumentContents_notes_destroy(instrument, page, note);
    undo();
    EXPECT_FALSE(Note_playing_get(note));
}

TEST_F(Undo, TakesNestedGroupsAsOneStepUnderTheWriterSide) {
    std::vector<int> writers;
    hooks().my_gui_on_edit_applied = [&](const EditRecord& edit) {
        if (edit_tag_info(edit.tag).kind == EditKind::Field) {
            writers.push_back(edit_context().gate.writers);
        }
    };
    {
        const LongUndoGroup gesture;
        { const ShortUndoGroup empty; }
        {
            const ShortUndoGroup operation;
            global_bpm_set(90);
        }
        Page_length_set(page, 10);
    }
    // The empty short group left no markers.
    EXPECT_THAT(history(), ElementsAre(WH_EDIT_TAG_LONG_UNDO_GROUP_BEGIN, short_begin, WH_EDIT_TAG_global_bpm,
                                       short_end, WH_EDIT_TAG_Page_length, WH_EDIT_TAG_LONG_UNDO_GROUP_END));
    undo();
    EXPECT_EQ(debug_undo_stack_cursor(), 0);
    EXPECT_EQ(global_bpm_get(), 0);
    redo();
    EXPECT_EQ(Page_length_get(page), 10);
    // One pair each for the edits, the undo and the redo. The tempo changes with one writer,
    // inside the short group, and the length with none, as the long group alone does not hold the
    // writer side. The undo meets them in reverse, hence 0 before 1.
    EXPECT_THAT(writers, ElementsAre(1, 0, 0, 1, 1, 0));
}

TEST_F(Undo, KeepsTheRedoTailAfterAnEmptyGroup) {
    global_bpm_set(90);
    undo();
    long_undo_group_begin();
    // Starting the player is not recorded, so the group ends without markers and the undone tempo
    // can still be redone.
    Player_playing_set(true);
    commit();
    long_undo_group_end();
    EXPECT_THAT(history(), ElementsAre(WH_EDIT_TAG_global_bpm));
    redo();
    EXPECT_EQ(global_bpm_get(), 90);
}

TEST_F(Undo, DropsTheRedoTailAtAGroupsFirstRealEdit) {
    global_bpm_set(90);
    undo();
    int cursor_changes = 0;
    hooks().emit_on_debug_undo_stack_cursor_changed = [&] { ++cursor_changes; };
    {
        const ShortUndoGroup operation;
        Player_loop_set(true);
        // Neither a begin marker nor the loop flag has been stored; the one edit counted is the
        // undone tempo.
        EXPECT_EQ(debug_edits_count(), 1);
        Page_length_set(page, 10);
    }
    EXPECT_THAT(history(), ElementsAre(short_begin, WH_EDIT_TAG_Page_length, short_end));
    // The cursor goes from 0 to 3, past the begin marker, the length and the end marker.
    EXPECT_EQ(cursor_changes, 3);
    redo();
    EXPECT_EQ(global_bpm_get(), 0);
    undo();
    EXPECT_EQ(Page_length_get(page), 0);
    EXPECT_EQ(debug_undo_stack_cursor(), 0);
}

TEST_F(Undo, WaitsWhileAGroupIsOpen) {
    global_bpm_set(90);
    global_bpm_set(100);
    undo();
    const LongUndoGroup gesture;
    // The tempo would drop to 0 if this undo ran, and rise to 100 if the redo below did.
    undo();
    EXPECT_EQ(global_bpm_get(), 90);
    redo();
    EXPECT_EQ(global_bpm_get(), 90);
}

TEST_F(Undo, UnmatchedEndsLeaveTheGateAndTheHistorySound) {
    short_undo_group_end();
    EXPECT_THAT(take_errors(), ElementsAre("did not call undo_group_begin()"));

    long_undo_group_begin();
    global_bpm_set(90);
    short_undo_group_end();
    // The marker follows the group that was open, not the call that closed it.
    EXPECT_EQ(history().back(), WH_EDIT_TAG_LONG_UNDO_GROUP_END);

    short_undo_group_begin();
    const SuppressRecording suppress;
    // Recording was switched off inside the group, yet the end must still close it, as undo and
    // redo do nothing while a group is open.
    short_undo_group_end();
    EXPECT_FALSE(undo_group_is_open());
}

using Commit = BareModel;

TEST_F(Commit, RecordsOneEditPerDraggedFieldInTheOrderOfTheTable) {
    const EntityId note = add_note(0);
    const EntityId doomed = add_note(1);
    for (const int64_t step : {1, 2, 3}) {
        DelayUnit_amount_set_needs_commit(static_cast<float>(step));
        Note_pitch_set_needs_commit(note, 60 + step);
        Note_pitch_set_needs_commit(doomed, 60 + step);
        Note_length_set_needs_commit(note, 48);
    }
    InstrumentContents_notes_destroy(instrument, page, doomed);
    commit();
    commit();
    const std::vector<EditTag> tags = history();
    // Skips the two added notes and the deletion. The pitch comes before the amount though the
    // amount was dragged first, and neither the deleted note nor the length has an entry.
    EXPECT_THAT(std::vector(tags.begin() + 3, tags.end()),
                ElementsAre(short_begin, WH_EDIT_TAG_Note_pitch, WH_EDIT_TAG_DelayUnit_amount, short_end));
    undo();
    // Back to the pitch from before the drag, not to 61 or 62 on the way.
    EXPECT_EQ(Note_pitch_get(note), 60);
    EXPECT_EQ(DelayUnit_amount_get(), 0);
    redo();
    EXPECT_EQ(Note_pitch_get(note), 63);
    EXPECT_EQ(DelayUnit_amount_get(), 3);
}

TEST_F(Commit, RecordAddsAStartValueForARecordButReplacesThatOfABlock) {
    Instrument_pan_record(instrument);
    Instrument_pan_set_needs_commit(instrument, 10);
    Instrument_pan_record(instrument);
    Instrument_pan_set_needs_commit(instrument, 20);
    DelayUnit_feedback_set_needs_commit(0.25F);
    DelayUnit_feedback_record();
    DelayUnit_feedback_set_needs_commit(0.5F);
    commit();
    // Begin, two pan edits, one feedback edit, end. The second record of the pan keeps the start
    // value 0 and adds 10 as another, so the undo goes back to 0. That of the feedback replaces
    // the earlier start with 0.25, so the undo stops there.
    EXPECT_EQ(debug_edits_count(), 5);
    undo();
    EXPECT_EQ(Instrument_pan_get(instrument), 0);
    EXPECT_EQ(DelayUnit_feedback_get(), 0.25F);
}

TEST_F(Commit, ADragDoesNotOutliveItsSong) {
    DelayUnit_amount_set_needs_commit(1);
    // Forgets the pending drag, which the commit would otherwise record in the new song.
    init();
    commit();
    EXPECT_THAT(history(), IsEmpty());
}

} // namespace
} // namespace wh::test
