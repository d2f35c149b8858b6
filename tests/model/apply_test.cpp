/*
 * Checks how edits are applied, undone and redone, and what listeners may do while that happens.
 * The first tests fix the order of the notifications, the refusal of edits that do not fit, and
 * where the view goes when its subject is removed. The Listener tests install a one-time reaction
 * through on_next, which edits, undoes or replaces the song in the middle of another operation.
 * They then check that the history, the writer count and the lists being walked have survived.
 */
#include "bare_model.hpp"

#include <functional>

namespace wh::test {
namespace {

using Apply = BareModel;

TEST_F(Apply, TellsListenersInOrderAndScriptsOnlyWhileRecording) {
    std::string calls;
    hooks().gdata_notify_edit_applied = [&](const EditRecord&) { calls += "signal "; };
    hooks().my_gui_on_edit_applied = [&](const EditRecord&) { calls += "window "; };
    // Writes down the value carried by the edit, which shows that an undo announces the old volume
    // as its new value.
    hooks().midi_out_apply_instrument_edit = [&](const EditRecord& edit) {
        calls += "midi=" + std::to_string(edit.new_value<int64_t>()) + " ";
    };
    hooks().emit_on_debug_undo_stack_cursor_changed = [&] { calls += "cursor "; };
    hooks().my_gui_update_undo_redo_items = [&] { calls += "menu "; };

    Instrument_volume_set(instrument, 90);
    EXPECT_EQ(std::exchange(calls, {}), "signal window midi=90 cursor menu ");
    undo();
    // An undo updates the cursor and menu before announcing the change, the reverse of an edit or
    // a redo.
    EXPECT_EQ(std::exchange(calls, {}), "cursor menu signal window midi=0 ");
    redo();
    EXPECT_EQ(std::exchange(calls, {}), "signal window midi=90 cursor menu ");

    // From here on nothing is recorded, so the signal, cursor and menu calls are all absent, while
    // the window and MIDI output still hear of the change.
    const SuppressRecording suppress;
    const ShortUndoGroup group;
    Instrument_volume_set(instrument, 30);
    EXPECT_EQ(calls, "window midi=30 ");
    // The group is still open here, but under suppression it does not take the writer side.
    EXPECT_EQ(edit_context().gate.writers, 0);
}

TEST_F(Apply, AnEditThatDoesNotFitIsReportedAndNotAnnounced) {
    // Any announcement of the edits below fails the test.
    hooks().my_gui_on_edit_applied = [](const EditRecord&) { ADD_FAILURE(); };
    // Edits are handed straight to apply_edit, past the checks the accessors make. There is no
    // note 99.
    apply_edit({WH_EDIT_TAG_Note_pitch, {99}, FieldChange{int64_t{1}, int64_t{2}}});
    EXPECT_THAT(take_errors(), ElementsAre("Can't find Note"));
    // There is one page, so index 1 does not exist. The page's selection is empty, so the insert
    // and the remove that follow do not fit either.
    apply_edit({WH_EDIT_TAG_pages_MOVE, {}, ElementMove{0, 1}});
    apply_edit({WH_EDIT_TAG_Page_selected_tempo_changes_INSERT, {page}, ElementChange{{7}, 1}});
    apply_edit({WH_EDIT_TAG_Page_selected_tempo_changes_REMOVE, {page}, ElementChange{{7}, 0}});
    EXPECT_EQ(take_errors().size(), 3);
    EXPECT_FALSE(has_unsaved_changes());
}

TEST_F(Apply, TheViewMovesOnWhenWhatItShowsIsRemoved) {
    const auto view = [] {
        return std::tuple(viewing_page_entry_get(), viewing_archived_page_get(), editing_page_get());
    };
    const EntityId other_page = pages_create();
    const EntityId first = page_arrangement_create(page);
    const EntityId second = page_arrangement_create(page);
    const EntityId third = page_arrangement_create(other_page);
    viewing_page_entry_set_unwrapped(second);
    // Set to a nonzero value so that the reset to 0 after the view moves can be seen.
    Player_inner_loop_end_ticks_set(96);

    // The entries are first, second and third. With second gone the view takes the one that
    // followed it, and the edited page changes with it.
    page_arrangement_destroy(second);
    EXPECT_EQ(view(), std::tuple(third, 0U, other_page));
    EXPECT_EQ(Player_inner_loop_end_ticks_get(), 0);
    // Nothing follows third, so the view falls back to the entry before it.
    page_arrangement_destroy(third);
    EXPECT_EQ(view(), std::tuple(first, 0U, page));
    // With no entries left, the view shows the page itself as an archived one.
    page_arrangement_destroy(first);
    EXPECT_EQ(view(), std::tuple(0U, page, page));
    pages_destroy(page);
    EXPECT_EQ(view(), std::tuple(0U, other_page, other_page));

    // The entry names a page that does not exist. Once the last page is gone the view still goes
    // to this entry and reports 77 as the edited page.
    const EntityId entry = page_arrangement_create(77);
    pages_destroy(other_page);
    EXPECT_EQ(view(), std::tuple(entry, 0U, 77U));
    // The two undos bring back the page and then take away the entry.
    undo();
    undo();
    EXPECT_EQ(view(), std::tuple(0U, other_page, other_page));
}

using Listener = BareModel;

/// Runs `reaction` when the next edit with that tag is announced.
void on_next(EditTag tag, std::function<void()> reaction) {
    // Replaces any earlier listener. The flag lives in the lambda, hence mutable.
    hooks().gdata_notify_edit_applied = [=, done = false](const EditRecord& edit) mutable {
        // The flag is set before the reaction runs, so an edit with the same tag made by the
        // reaction does not start it again.
        if (edit.tag == tag && !std::exchange(done, true)) {
            reaction();
        }
    };
}

TEST_F(Listener, ItsEditsFollowTheirCauseInTheHistory) {
    // The note is inserted with pitch 60 and raised to 72 while its insertion is being announced.
    // The first undo must therefore take back the pitch, and the second the note.
    on_next(WH_EDIT_TAG_InstrumentContents_notes_INSERT, [&] { Note_pitch_set(row().notes[0].id, 72); });
    const EntityId note = add_note(0);
    undo();
    EXPECT_EQ(Note_pitch_get(note), 60);
    undo();
    EXPECT_TRUE(row().notes.empty());
}

TEST_F(Listener, MayUndoTheEditItHearsOf) {
    on_next(WH_EDIT_TAG_pages_INSERT, undo);
    // The id comes back although the listener has already undone the insertion.
    const EntityId added = pages_create();
    EXPECT_FALSE(pages_contains(added));
    // The listener is spent, so this time the page stays, under its old id.
    redo();
    EXPECT_TRUE(pages_contains(added));
}

TEST_F(Listener, CannotDisturbAStepThatIsBeingUndone) {
    {
        const ShortUndoGroup group;
        add_note(0);
        add_note(1);
    }
    // Opens a group and edits while the undo is only partly done.
    on_next(WH_EDIT_TAG_InstrumentContents_notes_REMOVE, [] {
        const ShortUndoGroup group;
        global_bpm_set(90);
    });
    undo();
    // The tempo set by the listener stands, and the redo below still finds its step.
    EXPECT_EQ(global_bpm_get(), 90);
    // An undo requested during the redo must not take the step back, so both notes remain.
    on_next(WH_EDIT_TAG_InstrumentContents_notes_INSERT, undo);
    redo();
    EXPECT_EQ(row().notes.size(), 2);
    EXPECT_EQ(debug_undo_stack_cursor(), 4);
}

TEST_F(Listener, MayReplaceTheSongInTheMiddleOfAnything) {
    // Paired by index with the triggers below. The second operation is interrupted in its redo, as
    // undoing the creation of pages inserts none.
    const std::function<void()> operations[] = {[] { undo(); }, [] { undo(), redo(); },
                                                [] { pages_destroy_all(); }};
    const EditTag triggers[] = {WH_EDIT_TAG_pages_REMOVE, WH_EDIT_TAG_pages_INSERT, WH_EDIT_TAG_pages_REMOVE};
    for (size_t i = 0; i < std::size(triggers); ++i) {
        {
            // Two pages in one step leave work outstanding when the song is replaced after the
            // first.
            const ShortUndoGroup group;
            pages_create();
            pages_create();
        }
        // Installed after the pages are created, or their own insertion would set it off.
        on_next(triggers[i], init);
        operations[i]();
        EXPECT_EQ(pages_count(), 0);
        EXPECT_EQ(debug_undo_stack_cursor(), 0);
        // The writer side must be released even when the operation was cut short.
        EXPECT_EQ(edit_context().gate.writers, 0);
    }
}

// The address sanitizer is the judge of this one.
TEST_F(Listener, CannotFreeAListThatItsCauseIsWalking) {
    add_note(0);
    add_note(1);
    // Adds 38 notes while the loop below holds a reference into the same list, enough to make a
    // list in one block move its storage.
    on_next(WH_EDIT_TAG_Note_velocity, [&] {
        for (int64_t song_pos = 2; song_pos < 40; ++song_pos) {
            add_note(song_pos);
        }
    });
    for (const Note& note : row().notes) {
        Note_velocity_set(note.id, 1);
    }
    // The added notes all lie at position 2 or later, so index 1 is still the second original
    // note.
    EXPECT_EQ(row().notes[1].velocity, 1);
}

// Here too. Each contents row is held in a box of its own, which the listener's edits give up, unrecorded,
// while its cause is walking the table and holding the first row.
TEST_F(Listener, CannotFreeARowThatItsCauseIsWalking) {
    // Makes four rows in all, so three remain to be walked after the first.
    for (int more = 0; more < 3; ++more) {
        instrument_contents_create(instruments_create(), page);
    }
    on_next(WH_EDIT_TAG_InstrumentContents_notes_INSERT, [] {
        const SuppressRecording quietly;
        instrument_contents_destroy_all();
    });
    std::vector<EntityId> walked;
    for (const InstrumentContents& row : model_state().instrument_contents) {
        InstrumentContents_notes_create_construct(row.instrument_id, row.page_id, 0, 60, 48, 100, false,
                                                  false, 0, 0);
        // Read after the listener has removed the rows, so the first value shows that the held row
        // can still be read.
        walked.push_back(row.instrument_id);
        EXPECT_LE(row.notes.size(), 1);
    }
    // Past the first row the walk reads blank ones.
    EXPECT_THAT(walked, ElementsAre(instrument, 0, 0, 0));
    // The three blank rows have ids of 0, so each attempt to add a note there reports one missing
    // row.
    EXPECT_THAT(take_errors(),
                testing::AllOf(testing::SizeIs(3),
                               testing::Each(testing::HasSubstr("cannot find InstrumentContents"))));
}

} // namespace
} // namespace wh::test
