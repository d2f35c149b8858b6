/*
 * Tests what is selected, copied, pasted and deleted on a page, across notes, tempo changes and
 * controller changes. Most tests fill a selection, run an editing call and compare the event lists
 * and the selection lists separately, since an id can stay in one after it has left the other.
 * Later tests cover which instruments can hold a selection, and the tool and box selection that
 * depend on it.
 */
#include "fixture.hpp"

namespace wh::test {
namespace {

struct Selection : EditingTest {
    // Creating a change doesn't select it here, so the id is appended to the page's selection by
    // hand. The caller gets the id for later checks.
    EntityId add_selected_tempo(int64_t song_pos, float bpm) {
        const EntityId change = Page_tempo_changes_create_construct(page, song_pos, bpm);
        Page_selected_tempo_changes_append(page, change);
        return change;
    }
};

// The earliest copied event, at 96, is the anchor. Position 470 snaps to 480, so everything moves
// by 384: 192 to 576, 144 to 528 and 100 to 484, the last staying off the grid.
TEST_F(Selection, PasteKeepsTheDistancesAndSelectsWhatItMade) {
    const EntityId lane = add_controller_lane(instrument, 1);
    add_selected_note(192, 64);
    add_selected_note(96, 62);
    add_selected_tempo(144, 90);
    ControlChangeGraphContents_selected_changes_append(lane, page, add_change(lane, 100, 33));
    // The setup above has edited the song, so it is marked saved first; otherwise the check after
    // copying would tell nothing.
    mark_saved();
    expect_no_change(copy);
    EXPECT_FALSE(has_unsaved_changes());

    as_one_step([] { paste(470, 0); });
    const ModelList<Note>& notes = row().notes;
    EXPECT_THAT(positions(notes), ElementsAre(96, 192, 480, 576));
    EXPECT_EQ(notes.back().pitch, 64);
    // Notes are listed by position but selected in the order they were copied. The note at 192 was
    // selected first, so its copy, notes[3], comes first.
    EXPECT_THAT(row().selected_notes, ElementsAre(notes[3].id, notes[2].id));
    EXPECT_THAT(positions(find_page(page)->tempo_changes), ElementsAre(144, 528));
    EXPECT_THAT(positions(find_control_change_graph_contents(lane, page)->changes), ElementsAre(100, 484));

    // Without snapping, the anchor lands on 470 itself, an offset of 374.
    Grid_snap_on_set(false);
    EXPECT_EQ(paste_offset(470), 470 - 96);
}

// The note belongs to one instrument and the paste names the group of another, which receives it.
TEST_F(Selection, OnlyNotesOfOneInstrumentPasteIntoAnotherGroup) {
    const EntityId other = add_instrument(false);
    const EntityId other_group = add_stage_group();
    stage_group_add_instrument(other, other_group, 0, true);
    add_selected_note(0);
    copy();
    paste(0, other_group);
    EXPECT_EQ(InstrumentContents_notes_count(other, page), 1u);

    // While all instruments are selectable, no instrument is singled out as the target and the
    // answer is 0. The setting is turned back off so that the next check can fail for its own
    // reason only.
    all_selectable_set_wrapped(true);
    EXPECT_EQ(paste_target_instrument(other_group), 0u);
    all_selectable_set_wrapped(false);
    // A tempo change belongs to the page and not to an instrument, so a copy that includes one has
    // no target instrument.
    add_selected_tempo(0, 90);
    copy();
    EXPECT_EQ(paste_target_instrument(other_group), 0u);
}

// The clipboard outlives the instrument its note came from. That note is reported once and
// dropped, while the tempo change still pastes at 96.
TEST_F(Selection, PasteSkipsAnInstrumentThatIsGone) {
    // Leaves the song with an instrument after the other is destroyed.
    add_instrument(false);
    add_selected_note(0);
    add_selected_tempo(0, 90);
    copy();
    destroy_instrument(instrument);
    paste(96, 0);
    EXPECT_THAT(positions(find_page(page)->tempo_changes), ElementsAre(0, 96));
    EXPECT_THAT(errors.take(),
                ElementsAre(testing::StartsWith("Can't find InstrumentContents of Instrument ")));
}

TEST_F(Selection, UndoingACutLeavesTheClipboardFull) {
    add_selected_note(0);
    // Not selected, so the cut must leave it.
    add_note(48);
    add_selected_tempo(0, 90);
    as_one_step(cut);
    EXPECT_THAT(positions(row().notes), ElementsAre(48));
    EXPECT_FALSE(editing_page_has_selection());
    EXPECT_TRUE(selection_copy_has_content());
    // The cut left nothing selected, so copying now replaces the full clipboard with an empty one.
    copy();
    EXPECT_FALSE(selection_copy_has_content());
}

// The selection reads twice, missing, twice: the second deletion of the same note finds nothing,
// just as the unknown id does. Both must leave the list clear and be reported rather than stop the
// rest.
TEST_F(Selection, DeleteCopesWithRepeatedAndStaleIdsOnAnyPage) {
    const EntityId twice = add_selected_note(0);
    for (const EntityId id : {missing, twice}) {
        InstrumentContents_selected_notes_append(instrument, page, id);
    }
    // Moves editing to another page, so the selection to be deleted lies on a page that is not
    // shown.
    editing_page_set_wrapped(add_page());
    as_one_step(delete_selection);
    EXPECT_TRUE(row(page).notes.empty());
    EXPECT_TRUE(row(page).selected_notes.empty());
    EXPECT_FALSE(errors.take().empty());
}

// The selection reads erased, kept, erased. Removing only the first match would leave an id that
// no longer has an event.
TEST_F(Selection, ErasingDeselectsEveryOccurrence) {
    const EntityId erased = add_selected_tempo(0, 90);
    const EntityId kept = add_selected_tempo(96, 100);
    Page_selected_tempo_changes_append(page, erased);
    EventTrack<TempoChange>::find(page)->destroy_and_deselect(erased);
    EXPECT_THAT(find_page(page)->selected_tempo_changes, ElementsAre(kept));
    EXPECT_THAT(positions(find_page(page)->tempo_changes), ElementsAre(96));
}

TEST_F(Selection, LastsWhileTheInstrumentIsSelectable) {
    const EntityId other = add_instrument(false);
    add_selected_note(0);
    add_selected_tempo(0, 90);
    // Has to come before the editing instrument changes: it keeps the first instrument selectable,
    // and with it the selected note.
    all_selectable_set_wrapped(true);
    StageGroup_editing_instrument_set_wrapped(group, other);
    EXPECT_TRUE(editing_page_has_selected_notes());

    // Each entry takes selectability away on true and gives it back on false, which is why the
    // last one inverts its argument.
    const std::function<void(bool)> ways_out[] = {
        [&](bool on) { Instrument_mute_set_wrapped(instrument, on); },
        [&](bool on) { Instrument_solo_set_wrapped(other, on); },
        [&](bool on) { all_selectable_set_wrapped(!on); },
    };
    for (const auto& way_out : ways_out) {
        // Selected anew each round, because the round before dropped the note selection.
        add_selected_note(0);
        way_out(true);
        EXPECT_FALSE(editing_page_has_selected_notes());
        // The tempo change belongs to the page, so it stays selected whatever happens to the
        // instrument.
        EXPECT_TRUE(editing_page_has_selection());
        way_out(false);
    }
}

// Runs a series of song states and compares the lookup with the single call for every instrument,
// with and without the group given.
TEST_F(Selection, TheLookupOfSelectableInstrumentsAnswersAsEachCallDoes) {
    const EntityId second = add_instrument(false);
    const EntityId own = add_instrument_to_group(add_stage_group(), true);
    const EntityId lone = add_instrument(false);
    // Takes `lone`, the last one added, out of its group, so that one instrument is listed
    // nowhere.
    StageGroup_instruments_remove_at(group, StageGroup_instruments_count(group) - 1);
    const EntityId pointing = add_stage_group();
    // The changes add up, as nothing is undone between cases. The solo case therefore still runs
    // with all selectable and `second` muted.
    const std::function<void()> cases[] = {
        [] {},
        [&] { StageGroup_editing_instrument_set_unwrapped(pointing, second); }, // a member of another group
        [&] { StageGroup_editing_instrument_set_unwrapped(pointing, lone); },   // in no group
        [&] { all_selectable_set_unwrapped(true); },
        [&] { Instrument_mute_set_unwrapped(second, true); },
        [&] { Instrument_solo_set_unwrapped(own, true); },
    };
    std::vector<std::vector<bool>> answers;
    for (const auto& change : cases) {
        change();
        // Built after the change in each round, so that it is made from the current song.
        const SelectableInstruments selectable;
        std::vector<bool> each;
        for (const Instrument& instrument : model_state().instruments) {
            EXPECT_EQ(selectable.contains(instrument), instrument_is_selectable(instrument))
                << answers.size();
            each.push_back(selectable.contains(instrument));
        }
        for (const StageGroup& holder : model_state().stage_groups) {
            for (const EntityId member : holder.instruments) {
                const Instrument& instrument = *find_instrument(member);
                EXPECT_EQ(selectable.contains(instrument, holder), instrument_is_selectable(instrument));
            }
        }
        answers.push_back(each);
    }
    using Row = std::vector<bool>;
    // The columns are instrument, second, own and lone. In the second row `second` becomes
    // selectable because `pointing` names it, though it sits in another group; in the last row the
    // solo leaves only `own`.
    EXPECT_THAT(answers, ElementsAre(Row{true, false, true, false}, Row{true, true, true, false},
                                     Row{true, false, true, true}, Row{true, true, true, true},
                                     Row{true, false, true, true}, Row{false, false, true, false}));
}

// Asking for the tool without selected notes ends in the draw tool, and losing the selection later
// leads back there.
TEST_F(Selection, TheVelocityToolNeedsSelectedNotes) {
    mouse_tool_set_wrapped(WH_MouseToolType_EditVelocity);
    EXPECT_EQ(mouse_tool_get(), WH_MouseToolType_Draw);

    // The id goes into both lists. Taking up the tool empties the velocity list but keeps the note
    // selected.
    InstrumentContents_selected_notes_velocity_edit_append(instrument, page, add_selected_note(0));
    mouse_tool_set_wrapped(WH_MouseToolType_EditVelocity);
    EXPECT_EQ(mouse_tool_get(), WH_MouseToolType_EditVelocity);
    EXPECT_TRUE(row().selected_notes_velocity_edit.empty());

    as_one_step(clear_selection);
    EXPECT_EQ(mouse_tool_get(), WH_MouseToolType_Draw);
}

// The ordinary and the velocity selection have separate snapshots, and clearing one must leave the
// other.
TEST_F(Selection, ABoxStartsFromASnapshot) {
    const EntityId note = add_selected_note(0);
    const EntityId tempo = add_selected_tempo(0, 90);
    InstrumentContents_selected_notes_velocity_edit_append(instrument, page, note);
    snapshot_selection_for_box_select();
    snapshot_velocity_selection_for_box_select();
    EXPECT_THAT(row().selected_notes_keep_when_box_selecting, ElementsAre(note));
    EXPECT_THAT(find_page(page)->selected_tempo_changes_keep_when_box_selecting, ElementsAre(tempo));

    clear_box_select_snapshot();
    EXPECT_TRUE(row().selected_notes_keep_when_box_selecting.empty());
    EXPECT_THAT(row().selected_notes_velocity_edit_keep_when_box_selecting, ElementsAre(note));
    clear_velocity_box_select_snapshot();
    EXPECT_TRUE(row().selected_notes_velocity_edit_keep_when_box_selecting.empty());
}

} // namespace
} // namespace wh::test
