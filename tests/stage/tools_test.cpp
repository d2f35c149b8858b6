/*
 * Checks what the mouse tools do to the song: drawing, erasing, moving the playhead and the loop,
 * splitting the page, playing the piano keys and editing velocities. Tests pick a tool where they
 * need another than drawing, send presses, motions and wheel notches, and compare the resulting
 * notes, points, tags or page lengths with expected values. The velocity tests share a fixture
 * whose three notes are made before the tool is chosen in its constructor body or any input is
 * sent.
 */
#include "stage/fixture.hpp"
#include "stage/geometry.hpp"

#include <cmath>

namespace wh::test {
namespace {

using DrawTool = StageTest;

TEST_F(DrawTool, AClickCreatesSelectsAndSoundsANote) {
    as_one_step([&] { click(at(400, 60)); });
    EXPECT_THAT(notes(), ElementsAre(NoteShape{384, 60, 48}));
    EXPECT_THAT(row().selected_notes, ElementsAre(row().notes[0].id));
    EXPECT_THAT(keys_sent(), ElementsAre("on 0 60 127"));

    Grid_snap_on_set(false);
    // Without snapping the note starts at the very tick of the click, and its length is 192
    // instead of a grid step of 48.
    click(at(408, 64));
    EXPECT_EQ(notes()[1], (NoteShape{408, 64, 192}));
}

TEST_F(DrawTool, ADragSetsTheLengthOfThisNoteAndTheNext) {
    // The end at 590 snaps to 576, which makes the note 192 long, and the next plain click takes
    // over that length.
    drag_as_one_step(at(400, 60), at(590, 60));
    click(at(800, 62));
    EXPECT_THAT(notes(), ElementsAre(NoteShape{384, 60, 192}, NoteShape{768, 62, 192}));

    // Dragged to the left of its start, the note keeps the start and the least length, a step of
    // 48.
    drag(at(1200, 64), at(1000, 64));
    EXPECT_EQ(notes()[2], (NoteShape{1200, 64, 48}));
}

// Bar lines fall between pixels, and are drawn on the nearer one. A release a few pixels before the line that
// the user sees reaches it in every bar, though at this zoom the last quarter of a 1/16 is under 3 px. (The
// first bar is left out, as a press just after the page's start takes its edge.)
TEST_F(DrawTool, TheSameDragGivesTheSameLengthInEveryBar) {
    constexpr float bar_width = 169.6f;
    // On rows of their own, so that no press takes the end of the note before.
    const auto row_y = [view = StageView::current()](int64_t pitch) { return view.to_world(at(0, pitch)).y; };
    // Solves for the zoom whose scale is 0.53, at which a quarter of the bar is 42.4 pixels wide
    // instead of 80. A step of 48 ticks is then 10.6 pixels, and its last quarter 2.65, less than
    // the 3 by which the drag falls short.
    PanZoom_zoom_set(std::log(bar_width / 4 / 80) / std::log(zoom_base));
    constexpr int64_t bar = 768;
    for (int64_t start = bar; start < 4 * bar; start += bar) {
        // A new note may widen what the view pans over, and so move it.
        const StageView view = StageView::current();
        // Bars 1 to 3 get pitches 61 to 63. The height is worked out from world coordinates, as
        // the view may have moved since the last note.
        const float y = view.to_screen({0, row_y(60 + start / bar)}).y;
        const float line = std::round(view.x_of(start));
        const float next_line = std::round(view.x_of(start + bar));
        drag({line + 3, y}, {next_line - 3, y});
    }
    ASSERT_THAT(positions(row().notes), ElementsAre(bar, 2 * bar, 3 * bar));
    for (const Note& note : row().notes) {
        EXPECT_EQ(note.length, bar) << "the note at " << note.song_pos;
    }
}

TEST_F(DrawTool, AShakingHandLeavesTheNoteAloneAndAQuickStrokeKeepsItsStart) {
    const auto stroke = [&](Vector2 from, std::initializer_list<Vector2> path) {
        move(from);
        press();
        for (const Vector2 to : path) {
            move(to);
        }
        release();
    };
    const Vector2 shaken = at(400, 60);
    // The hand strays by up to 4 pixels, almost 10 ticks, and comes back; the note keeps its pitch
    // and its 48 ticks.
    stroke(shaken, {shaken + Vector2{3, 2}, shaken + Vector2{-4, 2}, shaken + Vector2{4, -2}, shaken});
    // The first motion already lies 300 ticks away. The note must still start at 1200, where the
    // press was; its end at 1800 snaps to 1776, hence 576.
    stroke(at(1200, 60), {at(1500, 60), at(1800, 60)});
    EXPECT_THAT(notes(), ElementsAre(NoteShape{384, 60, 48}, NoteShape{1200, 60, 576}));

    const EntityId lane = add_controller_lane(instrument, 1);
    // Three places give three points: nothing is filled in between motions that lie far apart.
    stroke(in_lane(390, 10), {in_lane(580, 30), in_lane(770, 50)});
    EXPECT_THAT(positions(lane_row(lane).changes), ElementsAre(384, 576, 768));
}

TEST_F(DrawTool, AVerticalDragSetsThePitchWithinTheGroup) {
    drag(at(400, 60), at(400, 64));
    // The group shows pitches 30 to 90, so the drag to 95 stops at 90 and the next one, to 20,
    // stops at 30.
    drag(at(800, 85), at(800, 95));
    drag(at(1200, 35), at(1200, 20));
    EXPECT_THAT(notes(),
                ElementsAre(NoteShape{384, 64, 48}, NoteShape{768, 90, 48}, NoteShape{1200, 30, 48}));
}

TEST_F(DrawTool, PaintsPointsInPlaceOfThoseThatWereThere) {
    const EntityId lane = add_controller_lane(instrument, 1);
    const EntityId replaced = add_change(lane, 768, 120);
    drag_as_one_step(in_lane(390, 10), in_lane(770, 50));
    EXPECT_THAT(positions(lane_row(lane).changes), ElementsAre(384, 480, 576, 672, 768));
    EXPECT_EQ(lane_row(lane).changes[0].value, 10);
    EXPECT_EQ(lane_row(lane).changes[4].value, 50);
    // The point at 768 is a new one with the value 50; the old one is gone, not changed.
    EXPECT_EQ(try_find<ControlChange>(replaced), nullptr);
}

TEST_F(DrawTool, CreatesATagInEachRow) {
    global_pitch_guide_set(c_major_pitch_guide);
    for (const TagRow tag_row : {TagRow::Tempo, TagRow::TimeSignature, TagRow::PitchGuide}) {
        stage_tag_row_open(stage, tag_row);
        as_one_step([&] { click(in_row(400, tag_row)); });
    }
    for_each_page_track(editing_page(),
                        [](auto track) { ASSERT_THAT(positions(track.events()), ElementsAre(384)); });
    EXPECT_EQ(editing_page().tempo_changes[0].bpm, 120);
    EXPECT_EQ(editing_page().time_signature_changes[0].num, 4);
    EXPECT_EQ(editing_page().pitch_guide_changes[0].pitch_guide, c_major_pitch_guide);
}

// The first click of each pair creates and the second press, marked as a double click, must not,
// whether it lands on the new item, as at 400, or beside it, as at 806.
TEST_F(DrawTool, ADoubleClickCreatesOnlyOne) {
    stage_tag_row_open(stage, TagRow::Tempo);
    // The second place snaps on to 816, so the pointer is not over what it creates.
    for (const Vector2 place :
         {at(400, 60), at(806, 60), in_row(400, TagRow::Tempo), in_row(806, TagRow::Tempo)}) {
        click(place);
        press(godot::MOUSE_BUTTON_LEFT, true);
        release();
    }
    EXPECT_THAT(positions(row().notes), ElementsAre(384, 816));
    EXPECT_THAT(positions(editing_page().tempo_changes), ElementsAre(384, 816));
}

using Tools = StageTest;

TEST_F(Tools, APressActsOnWhatLiesUnderAStillPointerByThen) {
    const auto click_in_place = [&] {
        press();
        release();
    };
    add_selected_note(384, 60, 96);
    move(at(400, 60));
    delete_selection();
    // The view moves 80 pixels left, which is 192 ticks, and 16 down, which is one row, while the
    // pointer gets no motion. The place under it is now 592 at pitch 61, and the note lands on
    // 576.
    PanZoom_view_matrix_translation_set({tick_zero_x - 80, rows_top + 16});
    click_in_place();
    EXPECT_THAT(notes(), ElementsAre(NoteShape{576, 61, 48}));

    // The pointer still has not moved, so the eraser has to find the note that was created under
    // it.
    mouse_tool_set_wrapped(WH_MouseToolType_Erase);
    click_in_place();
    EXPECT_THAT(notes(), IsEmpty());
}

TEST_F(Tools, TheEraserTakesAllThatItPassesOver) {
    const EntityId lane = add_controller_lane(instrument, 1);
    add_change(lane, 384, 64);
    add_tempo(384);
    add_selected_note(384, 60, 96);
    add_note(400, 60, 96);
    add_note(600, 60, 96);
    add_note(600, 61, 96);
    mouse_tool_set_wrapped(WH_MouseToolType_Erase);
    as_one_step([&] {
        // At 420 two notes overlap, 384 to 480 and 400 to 496, and both go, selected or not. The
        // one at pitch 61 is a row above the path and stays.
        pull(at(420, 60), at(620, 60));
        // The button is still down, so the same stroke goes on into the lane and the tag row.
        move(in_lane(384, 64));
        move(in_row(400, TagRow::Tempo));
        release();
    });
    EXPECT_THAT(notes(), ElementsAre(NoteShape{600, 61, 96}));
    EXPECT_THAT(lane_row(lane).changes, IsEmpty());
    EXPECT_THAT(editing_page().tempo_changes, IsEmpty());
}

TEST_F(Tools, ThePlayheadAndTheLoopStayWithinThePage) {
    Page_intro_length_set(page, 96);
    const Player& transport = model_state().player;
    drag(at(0, 60), at(400, 60));
    EXPECT_EQ(transport.playhead_start_ticks, 384);
    mouse_tool_set_wrapped(WH_MouseToolType_MovePlayhead);
    // The intro of 96 ticks belongs to the page, so the playhead stops at -96, not at 0.
    drag(at(800, 60), at(-200, 60));
    EXPECT_EQ(transport.playhead_start_ticks, -96);

    mouse_tool_set_wrapped(WH_MouseToolType_Loop);
    // Drawn from right to left, the loop still has its start before its end. 3500 is held at the
    // page's end, 3072, and 780 snaps to 768.
    drag(at(3500, 60), at(780, 60));
    EXPECT_EQ(transport.inner_loop_start_ticks, 768);
    EXPECT_EQ(transport.inner_loop_end_ticks, 3072);
    // A click without a drag leaves a loop of no length.
    click(at(400, 60));
    EXPECT_EQ(transport.inner_loop_start_ticks, transport.inner_loop_end_ticks);
}

TEST_F(Tools, ThePageItsIntroAndItsOutroAreDraggedToLength) {
    drag_as_one_step({x_of(0) - 10, 40}, {x_of(-192), 40});
    drag_as_one_step({x_of(3072) + 10, 40}, {x_of(3456), 40});
    drag_as_one_step(at(3072, 60), at(2304, 60));
    EXPECT_EQ(editing_page().intro_length, 192);
    EXPECT_EQ(editing_page().outro_length, 384);
    EXPECT_EQ(editing_page().length, 2304);

    // The intro's edge is pulled far into the page, and the intro stops at 0 instead of going
    // negative.
    drag({x_of(-192) - 10, 40}, {x_of(400), 40});
    EXPECT_EQ(editing_page().intro_length, 0);
}

TEST_F(Tools, AGroupsEdgeMovesItsNeighboursAndNotItsNotes) {
    const StageGroup& lower = add_group();
    const StageGroup& upper = *find_stage_group(group);
    // The upper group has 61 rows, pitches 30 to 90, and the lower one starts two rows after them.
    ASSERT_EQ(lower.y_pos, 63);

    // Ten rows fewer, as the upper group now begins at 40, bring the lower one from 63 up to 53.
    drag_as_one_step({600, rows_bottom}, at(960, 40));
    EXPECT_EQ(upper.y_midi_note_begin, 40);
    EXPECT_EQ(lower.y_pos, 53);

    // The top pitch stops at 127, 37 rows above 90. The lower group grows upwards by those 37 and
    // pushes the upper one up by as many.
    drag_as_one_step({600, rows_top + 53 * 16}, {600, -5000});
    EXPECT_EQ(lower.y_midi_note_end, 127);
    EXPECT_EQ(lower.y_pos, 53 - 37);
    EXPECT_EQ(upper.y_pos, -37);
}

TEST_F(Tools, TheSplitToolSplitsAtTheSnappedPointer) {
    mouse_tool_set_wrapped(WH_MouseToolType_PageSplit);
    as_one_step([&] { click(at(780, 60)); });
    EXPECT_EQ(editing_page().length, 768);
    EXPECT_EQ(page_arrangement_count(), 2);
}

TEST_F(Tools, CtrlPicksAndCyclesTheEditingInstrument) {
    const EntityId second = add_instrument(false);
    const EntityId third = add_instrument(false);
    add_note(384, 60, 96, 100, second);
    held.ctrl = true;
    as_one_step([&] { click(at(400, 60)); });
    EXPECT_EQ(StageGroup_editing_instrument_get(group), second);

    std::vector<EntityId> visited;
    // From the second instrument, down goes to the third, down again wraps to the first, and up
    // wraps back to the third.
    for (const auto direction : {MOUSE_BUTTON_WHEEL_DOWN, MOUSE_BUTTON_WHEEL_DOWN, MOUSE_BUTTON_WHEEL_UP}) {
        wheel(direction);
        visited.push_back(StageGroup_editing_instrument_get(group));
    }
    EXPECT_THAT(visited, ElementsAre(third, instrument, third));
    // With ctrl the wheel must not zoom as well.
    EXPECT_FALSE(stage.zoom_smoothing);
}

using PianoKeys = StageTest;

TEST_F(PianoKeys, EachKeyIsReleasedBeforeTheNextAlsoTheLowest) {
    StageGroup_y_midi_note_begin_set_wrapped(group, 0);
    move({50, at(0, 1).y});
    press();
    // Still on the same key, so nothing is sent for this motion.
    move({60, at(0, 1).y});
    move({50, at(0, 0).y});
    // Leaving the keys releases pitch 0, which must not be taken for no key at all. The release of
    // the button then has nothing left to send.
    move(at(400, 0));
    EXPECT_THAT(keys_sent(), ElementsAre("on 0 1 127", "on 0 1 0", "on 0 0 127", "on 0 0 0"));
    release();
    EXPECT_THAT(keys_sent(), IsEmpty());
}

TEST_F(PianoKeys, AKeyIsReleasedOnTheChannelThatItSoundsOn) {
    const EntityId other = add_instrument(false);
    move({50, at(0, 60).y});
    press();
    // The group changes its instrument while the key is down. The release, a note-on of velocity
    // 0, must still go to the channel of the press.
    StageGroup_editing_instrument_set_wrapped(group, other);
    release();
    EXPECT_THAT(keys_sent(), ElementsAre("on 0 60 127", "on 0 60 0"));
}

/// The overlay is 350 pixels high and ends under the row of pitch 60.
struct VelocityTool : StageTest {
    VelocityTool() { mouse_tool_set_wrapped(WH_MouseToolType_EditVelocity); }

    // Measures up from the bottom of the row of pitch 60: velocity 0 lies on it and 127 lies 350
    // pixels above. Values over 127 give places above the overlay.
    static Vector2 in_overlay(int64_t song_pos, float velocity) {
        return {x_of(song_pos), at(0, 60).y + 8 - velocity * 350 / 127};
    }
    std::vector<int64_t> velocities() const {
        return {Note_velocity_get(first), Note_velocity_get(second), Note_velocity_get(unselected)};
    }

    // Selected against their order in the song.
    EntityId second = add_selected_note(768, 62, 192);
    EntityId first = add_selected_note(384, 60, 192);
    EntityId unselected = add_note(384, 64, 576);
};

TEST_F(VelocityTool, PaintsTheSelectedNotesUnderThePointer) {
    as_one_step([&] {
        move(in_overlay(480, 20));
        press();
        // 864 lies in the second note, and 200 is held at 127. At 1200 there is no selected note,
        // so the 50 goes nowhere, and new notes take over the 127.
        move(in_overlay(864, 200));
        move(in_overlay(1200, 50));
        release();
    });
    EXPECT_THAT(velocities(), ElementsAre(20, 127, 100));
    EXPECT_EQ(new_note_velocity_get(), 127);
}

TEST_F(VelocityTool, AHandleStaysWhereItIsOnceTheToolIsAnotherOne) {
    pull(in_overlay(384, 100), in_overlay(384, 90));
    mouse_tool_set_wrapped(WH_MouseToolType_Draw);
    // The tool changed with the button down, so the velocity stays at 90 and does not follow to
    // 89.
    move(in_overlay(384, 89));
    release();
    EXPECT_THAT(velocities(), ElementsAre(90, 100, 100));
}

TEST_F(VelocityTool, DragsOneHandleOrAllThatABoxPicked) {
    drag_as_one_step(in_overlay(384, 100), in_overlay(384, 30));
    EXPECT_THAT(velocities(), ElementsAre(30, 100, 100));

    drag_as_one_step(in_overlay(300, 120), in_overlay(900, 10), MOUSE_BUTTON_RIGHT);
    EXPECT_THAT(row().selected_notes_velocity_edit, ElementsAre(first, second));
    // The picked handles move together by -40: the second goes from 100 to 60, and the first from
    // 30 to 0, where it stops.
    drag_as_one_step(in_overlay(768, 100), in_overlay(768, 60));
    EXPECT_THAT(velocities(), ElementsAre(0, 60, 100));
}

} // namespace
} // namespace wh::test
