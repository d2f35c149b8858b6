/*
 * Checks how the stage's view zooms, pans, fits and follows the playhead, how lights on keys and
 * notes fade from frame to frame, and which groups of a long stack get laid out. Tests change the
 * view or the song, run frames through stage_process with a fixed time step, and compare
 * translation, scale, hover or fade levels with expected values. Fades depend on the number and
 * length of the frames run, so adding a frame shifts the expected levels. The last tests free or
 * move notes while they are lit and then run further frames.
 */
#include "editing/song_reset.hpp"
#include "stage/fixture.hpp"
#include "stage/geometry.hpp"
#include "stage/gesture.hpp"
#include "support/eventually.hpp"
#include "support/stage_checks.hpp"

namespace wh::test {
namespace {

using godot::Rect2;

// Matches a point to within a hundredth on both axes, and prints the actual point when it fails,
// as the description is empty.
MATCHER_P2(IsAt, x, y, "") {
    *result_listener << arg.x << ", " << arg.y;
    return std::abs(arg.x - x) < 0.01f && std::abs(arg.y - y) < 0.01f;
}

// Undoes the view's translation and scale. A zoom about a place leaves this result for that place
// unchanged.
Vector2 world_at(Vector2 point) {
    return (point - translation()) / stage_view_scale();
}

struct View : StageTest {
    // Runs frames of 16 ms until the smooth zoom has arrived, so that a test can look at its end
    // state.
    void settle() {
        while (stage.zoom_smoothing) {
            stage_process(stage, window, 0.016);
        }
    }
};

TEST_F(View, WheelNotchesAddUpAndZoomSmoothlyAboutThePointer) {
    move({900, 600});
    // No frame runs between the notches, so they have to add up to one target of 4.
    for (int notch = 0; notch < 4; ++notch) {
        wheel(MOUSE_BUTTON_WHEEL_UP);
    }
    stage_process(stage, window, 0.016);
    // One frame covers 30 percent of the way from 0 to 4.
    EXPECT_FLOAT_EQ(PanZoom_zoom_get(), 1.2f);
    EXPECT_GT(window.redraws, 0);
    settle();
    EXPECT_EQ(PanZoom_zoom_get(), 4);
    // With the view first at (200, 100) and unscaled, the pointer at (900, 600) was over (700,
    // 500), and the zoom must keep it there.
    EXPECT_THAT(world_at(pointer), IsAt(700, 500));
}

TEST_F(View, ZoomStopsAtItsLimits) {
    // A factor of 1.2 is one zoom step. The factor of 50 below would be more than 21 steps and
    // stops at 9.
    send({.type = GuiInputType::Magnify, .magnify = 1.2f});
    EXPECT_NEAR(PanZoom_zoom_get(), 1, 1e-5);
    send({.type = GuiInputType::Magnify, .magnify = 50});
    EXPECT_EQ(PanZoom_zoom_get(), 9);
    // Thirty notches down from 9 would come to -21.
    for (int notch = 0; notch < 30; ++notch) {
        wheel(MOUSE_BUTTON_WHEEL_DOWN);
    }
    settle();
    EXPECT_EQ(PanZoom_zoom_get(), -13);
}

TEST_F(View, PansUntilAnEdgeOfTheContentReachesTheCentre) {
    // One unit of pan moves the view by 20 pixels the other way: 200 to 180, and 100 to 140.
    send({.type = GuiInputType::Pan, .pan_delta = {1, -2}});
    EXPECT_THAT(translation(), IsAt(180, 140));
    drag({500, 500}, {5000, 5000}, MOUSE_BUTTON_MIDDLE);
    // The content's top left corner has come to the stage's centre, (960, 700). The drag back
    // brings the bottom right corner there, which lies 1280 and 976 further on.
    EXPECT_THAT(translation(), IsAt(960, 700));
    drag({500, 500}, {-5000, -5000}, MOUSE_BUTTON_MIDDLE);
    EXPECT_THAT(translation(), IsAt(960 - 1280, 700 - 976));
}

TEST_F(View, APanDragGoesOnFromAZoomedView) {
    pull({900, 600}, {950, 650}, MOUSE_BUTTON_MIDDLE);
    EXPECT_EQ(stage_get_cursor_shape(stage), godot::Control::CURSOR_DRAG);
    // Zooming in mid-drag changes the translation, so the drag has to go on from the new view. One
    // that kept the view of its press would jump at the next motion and lose the world point under
    // the pointer.
    wheel(MOUSE_BUTTON_WHEEL_UP);
    settle();
    move({960, 640});
    EXPECT_THAT(world_at(pointer), IsAt(700, 500));
    release(MOUSE_BUTTON_MIDDLE);
}

TEST_F(View, TheHoverIsOfTheViewThatAPanOrAGestureLeaves) {
    const EntityId note = add_note(384, 60);
    // A pan drag takes the note along with the pointer.
    move(at(400, 60));
    press(MOUSE_BUTTON_MIDDLE);
    // Note and pointer move together, so the same note is hit at each step.
    for (const float x : {-30.0f, -60.0f, -90.0f}) {
        move(at(400, 60) + Vector2(x, 0));
        expect_fresh_hover(*this);
        EXPECT_EQ(stage.hit_note, note);
    }
    expect_fresh_picture(*this);
    release(MOUSE_BUTTON_MIDDLE);
    // The touchpad moves the view under a pointer that stands still.
    send({.type = GuiInputType::Pan, .pan_delta = {-5, 0}});
    expect_fresh_hover(*this);
    EXPECT_EQ(stage.hit_note, 0);
    send({.type = GuiInputType::Magnify, .magnify = 1.1f});
    expect_fresh_hover(*this);

    // What moves the view with no input of its own leaves the hover to be brought up to date.
    stage_zoom_to_fit(rect);
    stage_keep_hover_fresh(stage, window, rect);
    expect_fresh_hover(*this);
}

TEST_F(View, FitsTheContentBesideTheKeys) {
    Page_intro_length_set(page, 192);
    add_controller_lane(instrument, 1);
    // The intro of 192 ticks adds 80 pixels on the left of the page's 1280. The 71 rows are the 61
    // of the pitches and 10 for the lane.
    EXPECT_EQ(stage_get_content_rect(), Rect2(-80, 0, 1360, 71 * 16));
    // At half scale the 1360 pixels take up 680, from 200 to 880. The content's middle is
    // therefore at 540 and not at the stage's own middle, 490, as the keys need room on the left.
    stage_zoom_to_fit({0, 0, 980, 2000});
    EXPECT_NEAR(stage_view_scale(), 0.5f, 1e-5);
    EXPECT_THAT(world_at({540, 1000}), IsAt(600, 568));

    // Too long for the stage even at the least scale: the intro's start lies where it would in a fit.
    Page_length_set(page, 1'000'000);
    stage_zoom_to_fit(rect);
    EXPECT_NEAR(stage_view_scale(), 0.2f, 1e-5);
    EXPECT_NEAR(StageView::current().x_of(-192), 200, 0.01);
}

TEST_F(View, APlaceOffTheStageIsBroughtToWhereAFitStartsThePage) {
    Page_length_set(page, 1'000'000);
    // The place is already on the stage, so nothing may move.
    stage_bring_into_view(0, rect.size);
    EXPECT_THAT(translation(), IsAt(tick_zero_x, rows_top));
    PanZoom_view_matrix_translation_set({-100'000, rows_top});
    stage_bring_into_view(0, rect.size);
    EXPECT_THAT(translation(), IsAt(200, rows_top));
    stage_bring_into_view(960'000, rect.size);
    // 960,000 ticks are 400,000 pixels at full scale, hence the wider tolerance for a float.
    EXPECT_NEAR(StageView::current().x_of(960'000), 200, 0.5f);
}

// Bounds that began from 0 instead of from the first item would reach down to 0 here and come out
// too large.
TEST_F(View, ContentAndOverlayMayLieWhollyAtNegativePlaces) {
    StageGroup_y_pos_set(group, -100);
    add_selected_note(-384, 90, 192);
    EXPECT_EQ(stage_get_content_rect(), Rect2(0, -1600, 1280, 976));
    // Ticks -384 to -192 lie at 40 to 120 on the screen. The row of pitch 90 is the group's top
    // one, from -1500 to -1484, and the overlay ends under it.
    EXPECT_EQ(stage_velocity_overlay_rect(*StageLayout::current()), Rect2(40, -1484 - 350, 80, 350));
}

TEST_F(View, AResizeKeepsTheCentreAndZoomsWithTheSmallerSide) {
    // The height is halved from 1400 and the width stays, so the scale halves. The old centre,
    // (960, 700), showed the world point (760, 600), which has to be at the new one.
    stage_on_viewport_resized({1920, 700});
    EXPECT_NEAR(stage_view_scale(), 0.5f, 1e-5);
    EXPECT_THAT(world_at({960, 350}), IsAt(760, 600));
    EXPECT_EQ(PanZoom_window_size_get(), (Vec2{1920, 700}));
}

TEST_F(View, StaysFiniteWithAStageOrContentOfNoSize) {
    const auto expect_finite = [] {
        EXPECT_TRUE(std::isfinite(PanZoom_zoom_get()) && is_finite(translation()));
    };
    // A side of 0 must not turn the zoom or the translation into an infinity or NaN, as a division
    // by it would, and the view must still be usable once a real size follows.
    for (const Vector2 size : {Vector2(800, 0), Vector2(0, 800), Vector2(800, 600)}) {
        stage_on_viewport_resized(size);
        expect_finite();
    }
    // Now the content has no size either: a page of no length and no instrument on it.
    Page_length_set(page, 0);
    destroy_instrument(instrument);
    for (const Rect2& stage_rect : {rect, Rect2(), Rect2(0, 0, 300, 200)}) {
        stage_zoom_to_fit(stage_rect);
        expect_finite();
    }
}

TEST_F(View, FollowsThePlayheadOnlyWhilePlaying) {
    PanZoom_view_matrix_translation_set({-300, 77});
    PanZoom_view_follow_set(true);
    stage_process(stage, window, 0.016);
    EXPECT_THAT(translation(), IsAt(-300, 77));

    // The playhead rests at the page's start. Following brings it to 200 from the left and leaves
    // the vertical place at 77.
    Player_playing_set(true);
    stage_process(stage, window, 0.016);
    EXPECT_NEAR(stage_playhead_screen_x(StageView::current()), 200, 0.01);
    EXPECT_EQ(translation().y, 77);
    Player_playing_set(false);
}

using Frames = StageTest;

TEST_F(Frames, LightsFadeAndThenTheWindowRests) {
    Note& note = *find_note(add_note(0));
    StageGroup& keys = *find_stage_group(group);
    // The first flag holds play_fade at 1 for as long as it is set; grow_fade starts to sink at
    // once.
    note.playing = note.started_playing = true;
    keys.key_down[60] = 1;
    stage_anim_start(stage, Stage::AnimId::TempoRow);
    // A sixteenth of a second is exact in binary, so the levels can be compared without a
    // tolerance. In that time key_level and play_fade lose a half, grow_fade a quarter.
    stage_process(stage, window, 0.0625);
    EXPECT_EQ(std::tuple(keys.key_level[60], note.play_fade.get(), note.grow_fade.get()),
              std::tuple(1, 1, 0.75f));

    note.playing = false;
    keys.key_down[60] = 0;
    stage_process(stage, window, 0.0625);
    EXPECT_EQ(std::tuple(keys.key_level[60], note.play_fade.get(), note.grow_fade.get()),
              std::tuple(0.5f, 0.5f, 0.5f));

    for (int frame = 0; frame < 10; ++frame) {
        stage_process(stage, window, 0.0625);
    }
    EXPECT_THAT(stage.anims, IsEmpty());
    // The slowest light, grow_fade, takes four frames to go from 1 to 0. The frames after that
    // must ask for no redraw, though twelve have run.
    EXPECT_EQ(window.redraws, 4);
}

TEST_F(Frames, AKeyPlayedWhileTheSongRestsLightsAndFades) {
    const StageGroup& keys = *find_stage_group(group);
    // A frame with nothing lit comes first, so the key has to wake the lights by itself.
    stage_process(stage, window, 0.0625);
    midi_out_server->note_on(0, 64, 100);
    stage_process(stage, window, 0.0625);
    EXPECT_EQ(keys.key_level[64], 1);
    midi_out_server->note_off(0, 64, 0);
    stage_process(stage, window, 0.0625);
    stage_process(stage, window, 0.0625);
    EXPECT_EQ(keys.key_level[64], 0);
}

TEST_F(Frames, AKeyGoesUpWhereItWentDownThoughItsInstrumentMovedMeanwhile) {
    add_instrument_to_group(group, false); // keeps the first group
    midi_out_server->note_on(0, 64, 100);
    stage_group_add_instrument(instrument, add_stage_group(), 0, true);
    midi_out_server->note_off(0, 64, 0);
    // The key went down in the instrument's first group, so it must come up there, and no group
    // may be left with a key held.
    for (const StageGroup& each : model_state().stage_groups) {
        EXPECT_EQ(each.key_down[64], 0);
    }
}

TEST_F(Frames, AKeyOfTheMidiInputEndsTheNoteThatItBeganThoughTheInputChannelChanged) {
    const auto input = [](godot::MIDIMessage message) {
        godot::Ref<godot::InputEventMIDI> event;
        event.instantiate();
        event->set_message(message);
        event->set_pitch(64);
        event->set_velocity(90);
        midi_out_player->process_midi_event(event);
    };
    input(godot::MIDI_MESSAGE_NOTE_ON);
    // The note-off arrives with the input set to channel 1, but has to end the note on channel 0,
    // where it began.
    Player_midi_input_channel_set(1);
    input(godot::MIDI_MESSAGE_NOTE_OFF);
    EXPECT_THAT(keys_sent(), ElementsAre("on 0 64 90", "off 0 64 90"));
    EXPECT_EQ(find_stage_group(group)->key_down[64], 0);
}

TEST_F(Frames, AnInstrumentListedTwiceFadesAtThePaceOfOne) {
    StageGroup_instruments_append(group, instrument); // as a script may
    Note& note = *find_note(add_note(0));
    note.playing = true;
    stage_process(stage, window, 0.0625);
    note.playing = false;
    stage_process(stage, window, 0.0625);
    // One frame takes off a half. Fading once for each listing would have brought the note to 0
    // already.
    EXPECT_EQ(note.play_fade, 0.5f);
    EXPECT_THAT(stage.lit_notes, testing::SizeIs(1));
}

// The page loops, so the pre-roll plays its own intro half a beat before its end, far from the playhead.
TEST_F(Frames, TheNotesThatPlaybackStartsLightUpWhereverItPlaysThePage) {
    Page_length_set(page, 4 * 192);
    Page_intro_length_set(page, 192);
    Player_loop_set(true);
    const EntityId intro = add_note(-96);
    const EntityId last = add_note(3 * 192, 60, 192);
    Player_playhead_start_ticks_set(3 * 192);
    // Moves the clock on and waits for the player to catch up before the stage runs its frame,
    // which would otherwise miss notes that playback is about to start.
    const auto frame = [&](uint64_t usec) {
        engine.advance(usec);
        ASSERT_TRUE(eventually([] { return midi_out_player->has_caught_up(); }));
        stage_process(stage, window, 0.0625);
    };
    midi_out_player->play();
    frame(0);
    frame(300'000);
    EXPECT_EQ(std::tuple(find_note(last)->play_fade.get(), find_note(intro)->play_fade.get()),
              std::tuple(1, 1));
    midi_out_player->stop();
    frame(0);
}

TEST_F(Frames, ANoteKeepsFadingWhenAnEditMovesItInTheSong) {
    const EntityId lit = add_note(384);
    find_note(lit)->playing = true;
    stage_process(stage, window, 0.03125);
    find_note(lit)->playing = false;
    stage_process(stage, window, 0.03125);

    // Goes before it in the row, and moves it to another place in the row's storage.
    const EntityId earlier = add_note(0);
    // The lit note was at 0.75 and goes on to 0.5. A light tied to a slot in the row, not to the
    // note, would have passed to the earlier one.
    stage_process(stage, window, 0.03125);
    EXPECT_EQ(std::tuple(find_note(earlier)->play_fade.get(), find_note(lit)->play_fade.get()),
              std::tuple(0, 0.5f));
}

TEST_F(Frames, ANoteThatUndoBringsBackFinishesItsFade) {
    const EntityId lit = add_note(384);
    find_note(lit)->playing = find_note(lit)->started_playing = true;
    stage_process(stage, window, 0.03125);
    find_note(lit)->playing = false;
    stage_process(stage, window, 0.03125);

    // The note goes while its play_fade is at 0.75, and a frame runs without it. Once back it has
    // to fade on to 0 and not stay lit at the level it had.
    InstrumentContents_notes_destroy_and_deselect(instrument, page, lit);
    stage_process(stage, window, 0.03125);
    undo();
    // Eight frames make a quarter of a second, enough for grow_fade to sink all the way from 1.
    for (int frame = 0; frame < 8; ++frame) {
        stage_process(stage, window, 0.03125);
    }
    EXPECT_EQ(std::tuple(find_note(lit)->play_fade.get(), find_note(lit)->grow_fade.get()), std::tuple(0, 0));
}

/// Edits that free or move the storage of the notes on the editing page.
using StorageEdit = void (*)(StageRig&);

const StorageEdit storage_edits[] = {
    [](StageRig&) { reset_song_to_defaults(); },
    [](StageRig& song) { destroy_instrument(song.instrument); },
    [](StageRig& song) {
        const WriteLock lock;
        // The reversal and the sort bring notes of different positions back into the order they
        // had, but move them about in the storage on the way.
        std::ranges::reverse(song.row().notes);
        std::ranges::stable_sort(song.row().notes, {}, [](const Note& note) { return note.song_pos.get(); });
    },
    [](StageRig& song) {
        const WriteLock lock;
        song.row().notes.clear();
    },
};

/// A stack of groups many times the stage's height.
struct LongStack : StageTest {
    LongStack() { add_instruments_as_a_reader_does(group_count, true, false); }

    static constexpr int64_t group_count = 200;

    /// The groups that a layout of `reach` holds.
    static std::vector<EntityId> laid_out(StageReach reach) {
        std::vector<EntityId> ids;
        const std::optional<StageLayout> layout = StageLayout::current(reach);
        for (const GroupLayout& group : layout->groups) {
            ids.push_back(group.group->id);
        }
        return ids;
    }

    /// The groups whose rows or lanes lie within `y`, of a layout of all.
    static std::vector<EntityId> lying_within(Extent y) {
        // Lays out the whole stack and picks by height, as the yardstick for the narrower layouts
        // of laid_out().
        std::vector<EntityId> ids;
        const std::optional<StageLayout> layout = StageLayout::current();
        for (const GroupLayout& group : layout->groups) {
            if (group.rows_and_lanes().overlaps(y)) {
                ids.push_back(group.group->id);
            }
        }
        return ids;
    }

    static float top_of(const StageGroup& group) {
        // Leaves the view's scale out, so it holds for an unzoomed view, which the tests here keep
        // to.
        return translation().y + static_cast<float>(group.y_pos) * model_state().grid.cell_world_height;
    }
};

// The view at the stack's top, in its middle and at its end.
TEST_F(LongStack, LaysOutOnlyTheGroupsThatTheStageOrThePointerReaches) {
    const float stack_height =
        top_of(model_state().stage_groups.back()) - top_of(model_state().stage_groups.front());
    for (const float scrolled : {0.0f, stack_height / 2, stack_height}) {
        SCOPED_TRACE(scrolled);
        PanZoom_view_matrix_translation_set({tick_zero_x, rows_top - scrolled});
        const Extent stage_y{0, rect.size.y};
        // Whatever shows, and a note that grows out of the next group's top row; nothing a group further.
        EXPECT_THAT(laid_out(stage_y), testing::IsSupersetOf(lying_within(stage_y)));
        // The negative inset widens the range by 20 pixels at both ends.
        EXPECT_THAT(laid_out(stage_y), testing::IsSubsetOf(lying_within(stage_y.inset(-20))));
        EXPECT_THAT(laid_out(stage_y), testing::SizeIs(testing::Le(3)));
        // A range of no height, as a pointer has. The five pixels around it below take in the
        // groups whose edges it could grab.
        const Extent pointer{700, 700};
        EXPECT_THAT(laid_out(pointer), testing::IsSupersetOf(lying_within(pointer.inset(-5))));
        EXPECT_THAT(laid_out(pointer), testing::SizeIs(testing::Le(2)));
    }
}

// The velocity tool's box spans the selected notes wherever they lie, and a box drag gives back what it took
// of a group far off: each holds the groups with a selection besides those it reaches, and no more.
TEST_F(LongStack, LaysOutBesidesWhatItReachesOnlyTheGroupsWithASelection) {
    const ModelList<StageGroup>& groups = model_state().stage_groups;
    std::vector<EntityId> far_off;
    std::vector<EntityId> far_notes;
    // One group near each end of the stack, far from the middle one that the view is about to
    // show.
    for (const StageGroup* group : {&groups[2], &groups[group_count - 2]}) {
        far_off.push_back(group->id);
        far_notes.push_back(add_note(384, 60, 48, 100, group->editing_instrument));
        InstrumentContents_selected_notes_append(group->editing_instrument, page, far_notes.back());
    }
    const StageGroup& middle = groups[group_count / 2];
    // Brings the middle group's top to where the first group's usually is, so that the places used
    // below fall into its rows.
    PanZoom_view_matrix_translation_set({tick_zero_x, rows_top - (top_of(middle) - translation().y)});
    const EntityId boxed = add_note(500, 60, 48, 100, middle.editing_instrument);
    const Extent stage_y{0, rect.size.y};
    const auto with_far_off = [&](std::vector<EntityId> ids) {
        ids.insert(ids.end(), far_off.begin(), far_off.end());
        return ids;
    };

    mouse_tool_set_wrapped(WH_MouseToolType_EditVelocity);
    EXPECT_THAT(laid_out(stage_reach(stage_y)),
                testing::UnorderedElementsAreArray(with_far_off(laid_out(stage_y))));
    // The overlay worked out from the few groups must be the one that a layout of the whole stack
    // gives.
    EXPECT_EQ(stage_velocity_overlay_rect(*StageLayout::current(stage_reach(stage_y))),
              stage_velocity_overlay_rect(*StageLayout::current()));

    mouse_tool_set_wrapped(WH_MouseToolType_Draw);
    // With shift the far notes stay selected during the drag, so their groups have to be in its
    // layout although the box covers the middle group alone.
    held.shift = true;
    pull(at(300, 62), at(700, 58), MOUSE_BUTTON_RIGHT);
    const Extent box_y = Extent{at(0, 62).y, at(0, 58).y};
    EXPECT_THAT(laid_out(box_selection_reach(stage)),
                testing::UnorderedElementsAreArray(with_far_off(laid_out(box_y))));
    EXPECT_THAT(laid_out(box_y), testing::ElementsAre(middle.id));
    release(MOUSE_BUTTON_RIGHT);
    held.shift = false;
    // Without shift the box replaces the selection, so it must also clear the notes in the far
    // groups, which are off the stage.
    drag(at(300, 62), at(700, 58), MOUSE_BUTTON_RIGHT);
    for (const EntityId group : far_off) {
        EXPECT_THAT(
            try_find_instrument_contents(find_stage_group(group)->editing_instrument, page)->selected_notes,
            testing::IsEmpty());
    }
    EXPECT_THAT(try_find_instrument_contents(middle.editing_instrument, page)->selected_notes,
                testing::ElementsAre(boxed));
}

/// Far down the stack the pointer finds the group under it, its rows, its edges and its keys.
TEST_F(LongStack, FindsWhatLiesUnderThePointerAnywhere) {
    const StageGroup& group = model_state().stage_groups[group_count - 3];
    PanZoom_view_matrix_translation_set({tick_zero_x, rows_top - (top_of(group) - translation().y)});
    // The places used below are right only if the group now starts exactly at rows_top.
    ASSERT_FLOAT_EQ(top_of(group), rows_top);
    move(at(768, 60));
    EXPECT_EQ(std::tuple(stage.hit_kind, stage.hover_group, stage.hover_pitch),
              std::tuple(StageHitKind::EmptyNoteRows, group.id, int64_t{60}));
    // One pixel inside the top edge and, below, one pixel outside the bottom edge both count as
    // the edge.
    move({700, rows_top + 1});
    EXPECT_EQ(std::tuple(stage.hit_kind, stage.hit_id), std::tuple(StageHitKind::GroupTopEdge, group.id));
    move({700, rows_bottom + 1});
    EXPECT_EQ(std::tuple(stage.hit_kind, stage.hit_id), std::tuple(StageHitKind::GroupBottomEdge, group.id));
    move({50, at(0, 61).y});
    EXPECT_EQ(std::tuple(stage.hit_kind, stage.hit_id, stage.hit_pitch),
              std::tuple(StageHitKind::PianoKey, group.id, 61));
}

struct LitNotes : StageTest, testing::WithParamInterface<StorageEdit> {};

// Under the address sanitizer, a lit note left pointing into storage that the edit freed or moved shows here.
TEST_P(LitNotes, OutliveNoneOfTheSongsStorage) {
    // Ten notes, from 0 to 864, which the later check of lit_notes counts.
    for (int64_t song_pos = 0; song_pos < 960; song_pos += 96) {
        add_note(song_pos, 60, 96);
    }
    for (Note& note : row().notes) {
        note.playing = note.started_playing = true;
    }
    stage_process(stage, window, 0.03125);
    for (Note& note : row().notes) {
        note.playing = false;
    }
    // A single short frame after the notes stop leaves them part faded, so the stage still keeps
    // track of all ten when the edit comes.
    stage_process(stage, window, 0.03125);
    ASSERT_THAT(stage.lit_notes, testing::SizeIs(10));
    GetParam()(*this);
    // These frames go through the lit notes after the edit. There is nothing to compare: the test
    // holds if no stale note is touched.
    stage_process(stage, window, 0.03125);
    stage_process(stage, window, 0.03125);
}

INSTANTIATE_TEST_SUITE_P(Edits, LitNotes, testing::ValuesIn(storage_edits));

} // namespace
} // namespace wh::test
