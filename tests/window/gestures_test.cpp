/*
 * Plays pointer, wheel, key and MIDI input into the whole window and checks what it does to the
 * notes, the view and the undo history. `on_stage` turns a song position and a pitch into a point,
 * and `expect_one_step` wraps the input that must make up a single undo step. Several tests lose
 * or add a release, or change the song under a held button, and then check that the next edit and
 * undo still work.
 */
#include "support/editor_test.hpp"

#include <godot_cpp/classes/input.hpp>
#include <godot_cpp/classes/input_event_midi.hpp>

using namespace godot;

namespace wh::test {
namespace {

using Gestures = EditorTest;

TEST_F(Gestures, DrawingAndDraggingAreOneUndoStepEach) {
    expect_one_step([&] { draw_note(768, 60); });
    ASSERT_EQ(notes().size(), 1u);
    EXPECT_EQ(notes()[0].song_pos, 768);
    EXPECT_EQ(notes()[0].pitch, 60);

    // The note is gripped at 790, inside its body, and moves by the pointer's way: 384 ticks later
    // and 7 rows up, from 768 and 60 to 1152 and 67.
    expect_one_step([&] { drag(on_stage(790, 60), on_stage(790 + 384, 67)); });
    EXPECT_EQ(notes()[0].song_pos, 768 + 384);
    EXPECT_EQ(notes()[0].pitch, 67);
}

TEST_F(Gestures, AToolThatWasPutAwayLeavesNothingOnTheStage) {
    // The vertex count before the tool was chosen is the measure for an empty stage, so a split
    // line left behind shows as extra vertices.
    const size_t vertices = drawn_vertices().size();
    command(WH_Command_MouseTool_SetPageSplit);
    input().move(on_stage(772, 60));
    frames(2);
    EXPECT_GT(drawn_vertices().size(), vertices) << "the split line";
    command(WH_Command_MouseTool_SetDraw);
    EXPECT_EQ(drawn_vertices().size(), vertices);
}

TEST_F(Gestures, AStrokeWithinOneFrameDrawsFromItsPressMotionByMotion) {
    // Faster than a frame: along the row, then a few rows down.
    const auto stroke = [&] {
        input().move(on_stage(772, 60));
        frames();
        expect_one_step([&] {
            input().press(MOUSE_BUTTON_LEFT);
            // No frame runs between the press and the release, so the whole stroke is handled in
            // one go. Pressed at 772 and ended at 1540, it gives a note from 768 with a length of
            // 768.
            input().move(on_stage(1100, 60));
            input().move(on_stage(1540, 60));
            input().move(on_stage(1540, 55));
            input().release(MOUSE_BUTTON_LEFT);
            frames();
        });
        EXPECT_EQ(notes().size(), 1u);
        const Note note = notes()[0];
        // The undo empties the stage again, so that the second stroke meets no note under its
        // press.
        command(WH_Command_Edit_Undo);
        return std::tuple(note.song_pos, note.length, note.pitch);
    };
    // Each motion that the engine hands on by itself: the turn at the end is mostly down, and takes the note
    // down with it.
    EXPECT_EQ(stroke(), std::tuple(768, 768, 55));
    // Merged by the engine, the motions go more along than down. The note still starts at the press, though
    // the pointer is at the end of the stroke by the time the press comes.
    Input::get_singleton()->set_use_accumulated_input(true);
    EXPECT_EQ(stroke(), std::tuple(768, 768, 60));
    // `Input` is one object for the whole process, so the setting would carry over into later
    // tests.
    Input::get_singleton()->set_use_accumulated_input(false);
}

TEST_F(Gestures, AClickThatChangesNothingKeepsWhatCanBeRedone) {
    draw_note(768, 60);
    command(WH_Command_Edit_Undo);
    // If this click counted as an edit after the undo, the redo would have nothing left to bring
    // back.
    click(at(theme().icon_loop_off));
    command(WH_Command_Edit_Redo);
    EXPECT_EQ(notes().size(), 1u);
}

TEST_F(Gestures, APressWhoseReleaseIsLostLeavesUndoWorking) {
    // Each of these cuts in while the left button counts as held by the window, by a change of
    // focus, a dialog or another button.
    const std::function<void()> interruptions[] = {
        [&] { runtime().window_focus_changed(false), runtime().window_focus_changed(true); },
        [&] { window().exe_command(WH_Command_File_SaveAs), key("Escape"); },
        [&] {
            // Native dialogs are offered for this one command, so that the other entries get the
            // engine's own.
            offer_native_file_dialogs(true);
            window().exe_command(WH_Command_File_SaveAs);
            offer_native_file_dialogs(false);
        },
        [&] { window().exe_command(WH_Command_File_Open), answer_dialog(false); },
        [&] { click(at(theme().icon_loop_off), MOUSE_BUTTON_MIDDLE); },
    };
    for (const auto& interrupt : interruptions) {
        input().move(on_stage(772, 60));
        input().press(MOUSE_BUTTON_LEFT);
        // The helper forgets the button without sending a release, so the window still has a
        // gesture open when the interruption comes.
        input().forget_held();
        interrupt();
        // The press alone has drawn a note. The interruption must keep it and close its step, so
        // that a single undo takes it back.
        ASSERT_EQ(notes().size(), 1u);
        command(WH_Command_Edit_Undo);
        EXPECT_EQ(notes().size(), 0u);
    }
}

TEST_F(Gestures, ThePressAfterALostReleaseIsAStepOfItsOwn) {
    input().move(on_stage(772, 60));
    input().press(MOUSE_BUTTON_LEFT);
    input().forget_held();
    click(at(theme().icon_snap_on));
    // The undo takes back the click on the snap button alone. Had the lost gesture stayed open,
    // the note would have gone with it.
    command(WH_Command_Edit_Undo);
    EXPECT_TRUE(Grid_snap_on_get());
    EXPECT_EQ(notes().size(), 1u);
}

TEST_F(Gestures, AReleaseWithoutItsPressDoesNotEndTheGestureInProgress) {
    expect_one_step([&] {
        input().move(on_stage(772, 60));
        input().press(MOUSE_BUTTON_LEFT);
        input().release(MOUSE_BUTTON_XBUTTON1);
        for (const int64_t song_pos : {800, 850, 900, 950, 1000}) {
            input().move(on_stage(song_pos, 60));
        }
        input().release(MOUSE_BUTTON_LEFT);
    });
    // The motions after the stray release still stretch the note: with the pointer at 1000 it ends
    // at 768 + 240 = 1008.
    EXPECT_EQ(notes()[0].length, 240);
}

TEST_F(Gestures, TheSongMayBeReplacedInMidDrag) {
    input().move(on_stage(772, 60));
    input().press(MOUSE_BUTTON_LEFT);
    command(WH_Command_File_New);
    press_dialog_button("Discard");
    // This release belongs to a press in the song that is gone. It must not leave a step open, or
    // the note drawn next would not be a step of its own.
    input().release(MOUSE_BUTTON_LEFT);
    expect_one_step([&] { draw_note(960, 62); });
}

TEST_F(Gestures, TheWheelZoomsTheStageButScrollsAListOverIt) {
    const auto zoom_after_a_notch = [&](Vector2 point) {
        input().move(point);
        input().wheel(MOUSE_BUTTON_WHEEL_UP);
        // The zoom is read after sixty frames, so a gradual change has time to finish before the
        // values are compared for equality.
        frames(60);
        return PanZoom_zoom_get();
    };
    const float fitted = PanZoom_zoom_get();
    const float zoomed = zoom_after_a_notch({700, 600});
    EXPECT_GT(zoomed, fitted);
    // The undo window now covers the point that was zoomed before, so the same notch must leave
    // the zoom alone.
    command(WH_Command_DebugUndoWindow_Toggle);
    EXPECT_EQ(zoom_after_a_notch({700, 600}), zoomed);
    EXPECT_EQ(debug_edits_count(), 0);
}

TEST_F(Gestures, AScrollbarPansTheViewAgainstItsMovement) {
    const Rect2 stage = custom_rect(0);
    const Vector2 handle(stage.position.x + stage.size.x / 2, stage.get_end().y - 7);
    const Vec2 before = PanZoom_view_matrix_translation_get();
    drag(handle, handle + Vector2(50, 0));
    // The handle stands for a stretch of song wider than itself, so 50 pixels to the right move
    // the view by more than 50 to the left.
    EXPECT_LT(PanZoom_view_matrix_translation_get().x, before.x - 50);
    EXPECT_EQ(PanZoom_view_matrix_translation_get().y, before.y);
}

TEST_F(Gestures, AMiddleButtonPanGoesOnOffTheStageUntilTheRelease) {
    const Rect2 stage = custom_rect(0);
    const Vector2 start(stage.position.x + 40, stage.get_center().y);
    input().move(start);
    input().press(MOUSE_BUTTON_MIDDLE);
    float last = PanZoom_view_matrix_translation_get().x;
    // The press was 40 pixels inside the stage's left edge; these two points lie 20 and 60 pixels
    // outside it.
    for (const float x : {stage.position.x - 20, stage.position.x - 60}) {
        input().move({x, start.y});
        const float now = PanZoom_view_matrix_translation_get().x;
        EXPECT_NE(now, last) << "at " << x;
        last = now;
    }
    input().release(MOUSE_BUTTON_MIDDLE);
    input().move(start);
    EXPECT_EQ(PanZoom_view_matrix_translation_get().x, last);
}

TEST_F(Gestures, ThePasteButtonPastesOnlyWhereItIsDroppedOnTheStage) {
    draw_note(768, 60);
    // The button is there once something has been copied, not before.
    EXPECT_TRUE(pictures(theme().icon_drag_paste).empty());
    command(WH_Command_Edit_Copy);
    drag(at(theme().icon_drag_paste), {100, 600});
    EXPECT_EQ(notes().size(), 1u);
    // The drop at 1540 puts the copy at 1536, and the note at 768 stays.
    expect_one_step([&] { drag(at(theme().icon_drag_paste), on_stage(1540, 70)); });
    EXPECT_THAT(positions(notes()), testing::ElementsAre(768, 1536));
}

TEST_F(Gestures, TheTransposeMovesIncomingNotesAndNothingElse) {
    const StageGroup& group = model_state().stage_groups[0];
    // The key pressed is 60 and the key held is 60 + 12 = 72. The release has to be shifted the
    // same way, or 72 would go on sounding.
    find("UserSettings")->set("midi_in_transpose", 12);
    midi({0x90, 60, 100});
    EXPECT_TRUE(group.key_down[72]);
    midi({0x80, 60, 0});
    EXPECT_FALSE(group.key_down[72]);

    Ref<InputEventMIDI> bend;
    bend.instantiate();
    bend->set_message(MIDI_MESSAGE_PITCH_BEND);
    // A pitch bend keeps its amount in the same `pitch` property that holds a note's key, so a
    // transpose of every event would alter it.
    bend->set_pitch(8192);
    window()._input(bend);
    EXPECT_EQ(bend->get_pitch(), 8192);

    command(WH_Command_Player_ToggleRecord);
    // 120 + 12 is 132, beyond the highest MIDI key of 127, so nothing is recorded.
    midi({0x90, 120, 100});
    EXPECT_TRUE(find_instrument_contents(instruments_at(0), editing_page_get())->recording_notes.empty());
}

} // namespace
} // namespace wh::test
