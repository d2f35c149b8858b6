/*
 * Drives the stage with simulated clicks, drags and commands and checks what becomes of the
 * selection and of the notes, control points and tags in it. A test places its items in the song,
 * sends pointer input and reads the model back, in places along with the keys sent. Some tests
 * pull without a release, to look at the state between two motions or to edit the song midway.
 */
#include "stage/fixture.hpp"

namespace wh::test {
namespace {

using Selecting = StageTest;

TEST_F(Selecting, AClickReplacesAddsToOrKeepsTheSelection) {
    const EntityId first = add_selected_note(192, 60, 96);
    const EntityId second = add_note(384, 62, 96);
    // 430 lies inside the second note, which spans 384 to 480, so the first drops out of the
    // selection.
    as_one_step([&] { click(at(430, 62)); });
    EXPECT_THAT(row().selected_notes, ElementsAre(second));
    EXPECT_THAT(keys_sent(), ElementsAre("on 0 62 100"));

    // With shift, a click on the first note adds it after the second, and a click on no note keeps
    // both. The plain click that follows hits a note already selected, and so keeps the list and
    // its order.
    held.shift = true;
    click(at(240, 60));
    click(at(3400, 60));
    held.shift = false;
    click(at(430, 62));
    EXPECT_THAT(row().selected_notes, ElementsAre(second, first));

    click(at(3400, 60));
    EXPECT_THAT(row().selected_notes, IsEmpty());
}

TEST_F(Selecting, ADoubleClickCentresAPointOrEditsATag) {
    const EntityId point = add_change(add_controller_lane(instrument, 1), 384, 10);
    const EntityId tempo = add_tempo(384, 93.5f);
    const EntityId metre = page_create_time_signature_change(editing_page(), 384, 7, 8);
    page_create_pitch_guide_change(editing_page(), 384, c_major_pitch_guide);

    click(in_lane(384, 10), true);
    EXPECT_EQ(ControlChange_value_get(point), 64);
    for (const TagRow tag_row : {TagRow::Tempo, TagRow::TimeSignature, TagRow::PitchGuide}) {
        click(in_row(400, tag_row), true);
    }
    using Entry = NotingWindow::TextEntry;
    // Two entries for three tags: the pitch guide opens an editor of its own instead of a text
    // field.
    EXPECT_THAT(window.text_entries, ElementsAre(Entry{TempLineEdit_TempoChange, tempo, 410, 34, "93.500000"},
                                                 Entry{TempLineEdit_TimeSignatureChange, metre, 410,
                                                       30 + slot_y(TagRow::TimeSignature), "7/8"}));
    EXPECT_TRUE(pitch_guide_editor_active_get());
}

using Dragging = StageTest;

TEST_F(Dragging, PutsTheGrabbedNoteOnTheGridAndTakesTheRestAlong) {
    const EntityId lane = add_controller_lane(instrument, 1);
    ControlChangeGraphContents_selected_changes_append(lane, page, add_change(lane, 500, 64));
    Page_selected_tempo_changes_append(page, add_tempo(600));
    add_selected_note(394, 60, 96);
    add_selected_note(400, 64, 48);
    add_note(480, 70, 48);

    // The grabbed note would come to 394 + 192 = 586 and snaps to 576, a shift of 182. The rest
    // take that same shift, off the grid if need be: 400 to 582, 500 to 682, 600 to 782.
    drag_as_one_step(at(440, 60), at(440 + 192, 62));
    EXPECT_THAT(notes(), ElementsAre(NoteShape{480, 70, 48}, NoteShape{576, 62, 96}, NoteShape{582, 66, 48}));
    EXPECT_THAT(positions(lane_row(lane).changes), ElementsAre(682));
    EXPECT_EQ(lane_row(lane).changes[0].value, 64);
    EXPECT_THAT(positions(editing_page().tempo_changes), ElementsAre(782));
    EXPECT_EQ(keys_sent().back(), "on 0 62 100");
}

TEST_F(Dragging, APointChangesValuesButNoPitches) {
    Grid_snap_on_set(false);
    const EntityId lane = add_controller_lane(instrument, 1);
    for (const int64_t value : {120, 20}) {
        ControlChangeGraphContents_selected_changes_append(lane, page, add_change(lane, 384, value));
    }
    add_selected_note(192);
    // 192 ticks are 80 pixels wide, so 10.2 pixels make 24 ticks. The 36 pixels upwards add 31: 20
    // becomes 51, while 120 stops at 127 without holding the other back.
    drag_as_one_step(in_lane(384, 20), in_lane(384, 20) + Vector2(10.2f, -36));
    EXPECT_THAT(positions(lane_row(lane).changes), ElementsAre(408, 408));
    EXPECT_EQ(ControlChange_value_get(lane_row(lane).selected_changes[0]), 127);
    EXPECT_EQ(ControlChange_value_get(lane_row(lane).selected_changes[1]), 51);
    EXPECT_THAT(notes(), ElementsAre(NoteShape{216, 60, 48}));
}

// Snapping puts the moved edge itself on the grid: an end at 584 pulled by 96 comes to 672, not
// 680. The shortest result is a step of 48 if the still edge is on the grid, else one tick, as
// without snapping. A note already shorter than a step, {552, 24}, stays as it is when its start
// is pushed right.
TEST_F(Dragging, AnEdgeResizesTheNoteButNeverPassesTheOtherEdge) {
    const struct {
        bool snap;
        SongSpan note;
        int64_t from, to;
        SongSpan result;
    } cases[] = {
        {true, {384, 192}, 576, 768, {384, 384}},  {true, {384, 192}, 576, 192, {384, 48}},
        {true, {390, 186}, 576, 192, {390, 1}},    {true, {384, 200}, 584, 680, {384, 288}},
        {false, {384, 192}, 576, 600, {384, 216}}, {false, {384, 192}, 576, 192, {384, 1}},
        {true, {384, 192}, 384, 192, {192, 384}},  {true, {384, 192}, 384, 960, {528, 48}},
        {true, {384, 200}, 384, 960, {583, 1}},    {true, {552, 24}, 552, 960, {552, 24}},
        {false, {384, 192}, 384, 960, {575, 1}},
    };
    for (const auto& each : cases) {
        Grid_snap_on_set(each.snap);
        add_note(each.note.song_pos, 60, each.note.length);
        drag(at(each.from, 60) + Vector2(0.2f, 0), at(each.to, 62) + Vector2(0.2f, 0));
        EXPECT_THAT(notes(), ElementsAre(NoteShape{each.result.song_pos, 60, each.result.length}))
            << "case " << &each - cases;
        EXPECT_EQ(stage.remembered_note_length, each.result.length);
        EXPECT_GE(stage.remembered_note_length_units, 1);
        // The drag has left the note selected; it has to go, as the next case expects a single
        // note in the row.
        delete_selection();
    }
}

TEST_F(Dragging, RestsOnceTheSelectionIsAnotherOne) {
    add_selected_note(384, 60, 96);
    copy();
    pull(at(430, 60), at(526, 60));
    // Pasting in mid-drag makes the copy at 1920 the selection. Later motions must move neither
    // it, nor the note already dragged to 480, nor the notes selected afterwards.
    paste(1920, 0);
    move(at(622, 64));
    add_selected_note(2304);
    add_selected_note(2400);
    move(at(718, 66));
    release();
    EXPECT_THAT(notes(), ElementsAre(NoteShape{480, 60, 96}, NoteShape{1920, 60, 96}, NoteShape{2304, 60, 48},
                                     NoteShape{2400, 60, 48}));
}

TEST_F(Dragging, AChordStopsAtTheKeyboardsEdgeInTheShapeItHad) {
    const EntityId other = add_group().editing_instrument;
    InstrumentContents_selected_notes_append(other, page, add_note(0, 40, 48, 100, other));
    add_selected_note(384, 80, 96);
    add_selected_note(384, 70, 96);
    // The highest note, 80, can rise by 47, so the whole chord does, across groups: 70 goes to 117
    // and 40 to 87.
    pull(at(400, 80), at(400, 80 + 60));
    EXPECT_THAT(notes(), ElementsAre(NoteShape{384, 117, 96}, NoteShape{384, 127, 96}));
    EXPECT_EQ(Note_pitch_get(find_instrument_contents(other, page)->notes[0].id), 87);
    // Measured from the pitches at the press, not from the last motion: the lowest, 40, can fall
    // by 40, which gives 40, 30 and 0.
    move(at(400, 80 - 100));
    EXPECT_THAT(notes(), ElementsAre(NoteShape{384, 30, 96}, NoteShape{384, 40, 96}));
    EXPECT_EQ(Note_pitch_get(find_instrument_contents(other, page)->notes[0].id), 0);
    release();
}

using BoxSelection = StageTest;

TEST_F(BoxSelection, TakesNotesPointsAndTagsWhicheverWayItIsDrawn) {
    const EntityId lane = add_controller_lane(instrument, 1);
    const EntityId high_point = add_change(lane, 500, 100);
    add_change(lane, 500, 20);
    const EntityId tempo = add_tempo(300);
    add_tempo(800);
    // Ends at 400, past the box's left edge at 384. The next note ends exactly on that edge and is
    // not taken, nor is the one that starts on the right edge at 768.
    const EntityId reaching_in = add_note(300, 60, 100);
    add_note(288, 61, 96);
    add_selected_note(768);

    for (const auto& [from, to] : {std::pair(in_row(384, TagRow::Tempo), in_lane(768, 64)),
                                   std::pair(in_lane(768, 64), in_row(384, TagRow::Tempo))}) {
        drag_as_one_step(from, to, MOUSE_BUTTON_RIGHT);
        EXPECT_THAT(row().selected_notes, ElementsAre(reaching_in));
        EXPECT_THAT(lane_row(lane).selected_changes, ElementsAre(high_point));
        EXPECT_THAT(editing_page().selected_tempo_changes, ElementsAre(tempo));
        clear_selection();
    }
}

// The group shows pitches 30 to 90. A box across it takes the notes beyond its edges too; one wholly above
// or below it takes none of them.
TEST_F(BoxSelection, TakesNothingOfAGroupThatItPassesOver) {
    std::vector<EntityId> all{add_note(500, 60)};
    // Just past the pitches shown, and just past the MIDI range of 0 to 127, at either end.
    for (const int64_t hidden : {-1, 29, 91, 128}) {
        all.push_back(add_note(500, hidden));
    }
    for (const auto& [from, to, taken] : {
             std::tuple(in_row(384, TagRow::Tempo), in_lane(768, 64), all),
             std::tuple(in_row(384, TagRow::Tempo), in_row(768, TagRow::PitchGuide), std::vector<EntityId>{}),
             std::tuple(in_lane(384, 100), in_lane(768, 20), std::vector<EntityId>{}),
         }) {
        drag(from, to, MOUSE_BUTTON_RIGHT);
        EXPECT_THAT(row().selected_notes, testing::UnorderedElementsAreArray(taken));
        clear_selection();
    }
}

TEST_F(BoxSelection, WithShiftAddsToTheSelectionAndListsEachNoteOnce) {
    const EntityId outside = add_selected_note(100);
    const EntityId both = add_selected_note(500);
    const EntityId boxed = add_note(400);
    add_note(400, 63);
    held.shift = true;
    drag_as_one_step(at(300, 62), at(700, 58), MOUSE_BUTTON_RIGHT);
    // The newly boxed note comes first, then the earlier selection in its order. The note at pitch
    // 63 lies a row above the box.
    EXPECT_THAT(row().selected_notes, ElementsAre(boxed, outside, both));
}

TEST_F(BoxSelection, RecordsOnlyWhatAMotionChanges) {
    for (int64_t index = 0; index < 20; ++index) {
        add_note(200 + 96 * index);
    }
    // The notes start at 200, 296, 392 and so on, each 48 long. The first two end at 248 and 344,
    // left of 360, so 18 of the 20 are taken.
    pull(at(2800, 70), at(360, 50), MOUSE_BUTTON_RIGHT);
    ASSERT_EQ(row().selected_notes.size(), 18);
    const int32_t edits = debug_edits_count();
    move(at(370, 45));
    EXPECT_EQ(debug_edits_count(), edits);

    // At 300 the note from 296 to 344 comes in: one edit and two for its group. At 460 it goes out
    // again with the note from 392 to 440: two edits and two for the group.
    move(at(300, 45));
    move(at(460, 45));
    EXPECT_EQ(row().selected_notes.size(), 17);
    EXPECT_EQ(debug_edits_count(), edits + 3 + 4) << "one note in, two out, and a group around each motion";
    release(MOUSE_BUTTON_RIGHT);
}

using Commands = StageTest;

TEST_F(Commands, TransposeSoundsOnlyTheFirstSelectedNote) {
    const EntityId other = add_group().editing_instrument;
    InstrumentContents_selected_notes_append(other, page, add_note(0, 40, 48, 100, other));
    add_selected_note(192, 60);
    add_selected_note(0, 64);
    as_one_step([] { stage_transpose_selection(12); });
    // First in the selection's list, not in time: 60 + 12. The note at tick 0 would have sounded
    // 76, the one in the other group 52.
    EXPECT_THAT(keys_sent(), ElementsAre("on 0 72 100"));
}

TEST_F(Commands, PasteGoesToTheGroupUnderThePointerElseHome) {
    const EntityId other = add_group().editing_instrument;
    add_selected_note(0);
    copy();
    // Pitch 20 is below the 30 to 90 of the first group, so the pointer is over the other one.
    move(at(400, 20));
    stage_paste_at_cursor(stage);
    move({x_of(780), 50});
    stage_paste_at_cursor(stage);
    EXPECT_THAT(positions(find_instrument_contents(other, page)->notes), ElementsAre(384));
    EXPECT_THAT(positions(row().notes), ElementsAre(0, 768));
}

} // namespace
} // namespace wh::test
