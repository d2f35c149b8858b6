/*
 * Checks what the stage finds under the pointer, and which mode and cursor it offers there before
 * any button is pressed. hit_at() moves the pointer and returns the kind of hit that the stage has
 * stored; the other results, such as the hit note, pitch or instrument, are read from the same
 * stage afterwards and belong to the latest move. Two tests run through tables of places and
 * tools, the others cover overlaps, long notes, other instruments and the tag rows.
 */
#include "stage/fixture.hpp"

namespace wh::test {
namespace {

using Hit = StageHitKind;
using Mode = StageInteractionMode;
using godot::Control;

struct StageHit : StageTest {
    Hit hit_at(Vector2 where) {
        move(where);
        return stage.hit_kind;
    }
};

TEST_F(StageHit, FindsEveryPartAndWhatAPressWouldDo) {
    // These lengths place the tabs in the table: the intro begins at -96, and the outro ends at
    // 3072 + 192 = 3264.
    Page_intro_length_set(page, 96);
    Page_outro_length_set(page, 192);
    // Lasts from 384 to 576, the two positions at which the table looks for its edges.
    add_note(384, 60, 192);
    add_change(add_controller_lane(instrument, 1), 384, 64);
    add_tempo(384);
    page_create_time_signature_change(editing_page(), 384, 3, 4);
    page_create_pitch_guide_change(editing_page(), 384, c_major_pitch_guide);

    // Neighbouring cases mark the limits of a hit zone. A controller point is hit 4 pixels off in
    // both directions but not 5, and at -48, inside the intro, a note can be created but no tempo
    // change.
    const struct {
        Vector2 where;
        Hit hit;
        Mode mode;
        // Rows that give no cursor expect the arrow.
        Control::CursorShape cursor = Control::CURSOR_ARROW;
    } cases[] = {
        {at(3400, 60), Hit::Nothing, Mode::None},
        {at(-48, 60), Hit::EmptyNoteRows, Mode::Create, Control::CURSOR_IBEAM},
        {in_lane(960, 64), Hit::EmptyLane, Mode::Create, Control::CURSOR_IBEAM},
        {in_row(960, TagRow::Tempo), Hit::EmptyTempoRow, Mode::Create, Control::CURSOR_IBEAM},
        {in_row(960, TagRow::TimeSignature), Hit::EmptyTimeSignatureRow, Mode::Create, Control::CURSOR_IBEAM},
        {in_row(960, TagRow::PitchGuide), Hit::EmptyPitchGuideRow, Mode::Create, Control::CURSOR_IBEAM},
        {in_row(-48, TagRow::Tempo), Hit::Nothing, Mode::None},
        {at(3072, 60), Hit::PageEnd, Mode::PageLength, Control::CURSOR_HSIZE},
        {{600, rows_top - 3}, Hit::GroupTopEdge, Mode::GroupTopEdge, Control::CURSOR_VSIZE},
        {{600, rows_bottom + 2}, Hit::GroupBottomEdge, Mode::GroupBottomEdge, Control::CURSOR_VSIZE},
        {{x_of(-96) - 18, 10}, Hit::IntroTab, Mode::IntroLength, Control::CURSOR_HSIZE},
        {{x_of(3264) + 17, 69}, Hit::OutroTab, Mode::OutroLength, Control::CURSOR_HSIZE},
        {{x_of(0) + 4.5f, 500}, Hit::Playhead, Mode::MovePlayhead, Control::CURSOR_HSIZE},
        {at(480, 60), Hit::NoteBody, Mode::Select},
        {at(384, 60) + Vector2(3, 0), Hit::NoteStartEdge, Mode::Select, Control::CURSOR_HSIZE},
        {at(576, 60) + Vector2(3, 0), Hit::NoteEndEdge, Mode::Select, Control::CURSOR_HSIZE},
        {in_lane(384, 64) + Vector2(-4, 4), Hit::ControllerPoint, Mode::Select},
        {in_lane(384, 64) + Vector2(5, 5), Hit::EmptyLane, Mode::Create, Control::CURSOR_IBEAM},
        {in_row(500, TagRow::Tempo), Hit::TempoTag, Mode::Select},
        {in_row(500, TagRow::TimeSignature), Hit::TimeSignatureTag, Mode::Select},
        {in_row(500, TagRow::PitchGuide), Hit::PitchGuideTag, Mode::Select},
        {{99, 500}, Hit::PianoKey, Mode::PianoKey},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.where.x << ", " << each.where.y);
        // Must come first, since it moves the pointer; mode and cursor are read from the result.
        EXPECT_EQ(hit_at(each.where), each.hit);
        EXPECT_EQ(stage.interaction_mode, each.mode);
        EXPECT_EQ(stage_get_cursor_shape(stage), each.cursor);
    }
}

TEST_F(StageHit, TheToolAndTheModifiersDecideTheMode) {
    add_note(384, 60, 192);
    const Vector2 note = at(480, 60), empty = at(960, 60), outside = at(3400, 60);
    // The tool does not decide alone. MovePlayhead still selects when it is over a note, and alt
    // turns Loop into Erase but EditVelocity into VelocityPaint.
    const struct {
        WH_MouseToolType tool;
        Vector2 where;
        GuiInput held;
        Mode mode;
    } cases[] = {
        {WH_MouseToolType_Erase, note, {}, Mode::Erase},
        {WH_MouseToolType_Erase, outside, {}, Mode::Erase},
        {WH_MouseToolType_MovePlayhead, empty, {}, Mode::MovePlayhead},
        {WH_MouseToolType_MovePlayhead, note, {}, Mode::Select},
        {WH_MouseToolType_MovePlayhead, outside, {}, Mode::None},
        {WH_MouseToolType_Loop, note, {}, Mode::InnerLoop},
        {WH_MouseToolType_Loop, note, {.alt = true}, Mode::Erase},
        {WH_MouseToolType_PageSplit, note, {}, Mode::PageSplit},
        {WH_MouseToolType_PageSplit, at(24, 60), {}, Mode::None},
        {WH_MouseToolType_Draw, empty, {.ctrl = true, .alt = true}, Mode::PickInstrument},
        {WH_MouseToolType_EditVelocity, note, {.alt = true}, Mode::VelocityPaint},
    };
    for (const auto& each : cases) {
        mouse_tool_set_unwrapped(each.tool);
        // Modifiers are up during the move and go down only afterwards. The key press alone must
        // bring the mode up to date, for a pointer that has not moved.
        held = {};
        move(each.where);
        held = each.held;
        send({.type = GuiInputType::KeyPress});
        // The difference of the two addresses is the index in the table.
        EXPECT_EQ(stage.interaction_mode, each.mode) << "case " << &each - cases;
    }
}

TEST_F(StageHit, TheLaterNoteAndTheStartEdgeWin) {
    add_note(192, 60, 192);
    // The first note ends at 192 + 192 = 384, just where this one starts, so both edges lie under
    // the pointer. This note is only 4 long, which puts its own end edge at 388, and there too the
    // start edge is found.
    const EntityId later = add_note(384, 60, 4);
    EXPECT_EQ(hit_at(at(384, 60)), Hit::NoteStartEdge);
    EXPECT_EQ(stage.hit_note, later);
    EXPECT_EQ(hit_at(at(388, 60)), Hit::NoteStartEdge);
}

TEST_F(StageHit, ANoteFromFarLeftIsHitOnceItReachesThePointer) {
    // Ends at -8900, far from the pointer.
    const EntityId long_note = add_note(-9000, 60, 100);
    EXPECT_EQ(hit_at(at(400, 60)), Hit::EmptyNoteRows);
    // Now ends at -9000 + 9400 = 400. Its start is as far away as before, so a search limited to
    // notes that start near the pointer would miss it.
    Note_length_set(long_note, 9400);
    EXPECT_EQ(hit_at(at(400, 60)), Hit::NoteEndEdge);
    EXPECT_EQ(hit_at(at(390, 60)), Hit::NoteBody);
    EXPECT_EQ(stage.hit_note, long_note);
}

TEST_F(StageHit, OtherInstrumentsCanBeGrabbedOnlyWhileAllAreSelectable) {
    const EntityId other = add_instrument(false);
    add_note(384, 60, 192, 100, other);
    EXPECT_EQ(hit_at(at(480, 60)), Hit::EmptyNoteRows);
    all_selectable_set_wrapped(true);
    EXPECT_EQ(hit_at(at(480, 60)), Hit::NoteBody);
    EXPECT_EQ(stage.hit_instrument, other);
    // Muting takes the instrument out of reach even while all are selectable.
    Instrument_mute_set_wrapped(other, true);
    EXPECT_EQ(hit_at(at(480, 60)), Hit::EmptyNoteRows);
}

TEST_F(StageHit, TheTopLineOfAGroupIsItsHighestKey) {
    // The coordinate is the border line itself, which must count as the first key inside the group
    // and not as one above it.
    move({50, rows_top});
    EXPECT_EQ(stage.hit_pitch, 90);
}

TEST_F(StageHit, AnEmptyRowKeepsItsSlotAndClosesWithItsPage) {
    // Only this row is open. The place of the tempo row above stays empty and does not move, so a
    // pointer there hits nothing.
    stage_tag_row_open(stage, TagRow::TimeSignature);
    EXPECT_EQ(hit_at(in_row(960, TagRow::Tempo)), Hit::Nothing);
    EXPECT_EQ(hit_at(in_row(960, TagRow::TimeSignature)), Hit::EmptyTimeSignatureRow);

    // Going to another page closes the opened row, and coming back does not open it again.
    editing_page_set_wrapped(append_page(768));
    EXPECT_FALSE(stage_tag_row_shown(stage, TagRow::TimeSignature));
    editing_page_set_wrapped(page);
    EXPECT_FALSE(stage_tag_row_shown(stage, TagRow::TimeSignature));

    // A tempo change keeps its row shown, so the request to close it has no visible effect.
    add_tempo(0);
    stage_tag_row_close(stage, TagRow::Tempo);
    EXPECT_TRUE(stage_tag_row_shown(stage, TagRow::Tempo));
}

} // namespace
} // namespace wh::test
