#include "editing/snap_grid.hpp"
#include "stage/geometry.hpp"
#include "stage/hit_test.hpp"

using namespace godot;

namespace wh {
namespace {

using Hit = StageHitKind;
using Mode = StageInteractionMode;

/// How near a grid point the pointer snaps up to it, at least, when snapping.
constexpr float snap_reach_px = 5;

/// Where there is nothing to grab, the tool decides. `can_hold_events` is false off the rows and lanes.
Mode mode_of_tool(WH_MouseToolType tool, bool can_hold_events) {
    switch (tool) {
    case WH_MouseToolType_Draw:
        return can_hold_events ? Mode::Create : Mode::None;
    case WH_MouseToolType_MovePlayhead:
        return can_hold_events ? Mode::MovePlayhead : Mode::None;
    case WH_MouseToolType_Erase:
        return Mode::Erase;
    case WH_MouseToolType_EditVelocity:
        return Mode::VelocityPaint;
    default:
        return Mode::None;
    }
}

Mode mode_of_hit(Hit hit, WH_MouseToolType tool) {
    switch (hit) {
    case Hit::Nothing:
        return mode_of_tool(tool, false);
    case Hit::EmptyNoteRows:
    case Hit::EmptyLane:
    case Hit::EmptyTempoRow:
    case Hit::EmptyTimeSignatureRow:
    case Hit::EmptyPitchGuideRow:
        return mode_of_tool(tool, true);
    case Hit::PageEnd:
        return Mode::PageLength;
    case Hit::GroupTopEdge:
        return Mode::GroupTopEdge;
    case Hit::GroupBottomEdge:
        return Mode::GroupBottomEdge;
    case Hit::IntroTab:
        return Mode::IntroLength;
    case Hit::OutroTab:
        return Mode::OutroLength;
    case Hit::Playhead:
        return Mode::MovePlayhead;
    case Hit::NoteBody:
    case Hit::NoteStartEdge:
    case Hit::NoteEndEdge:
    case Hit::ControllerPoint:
    case Hit::TempoTag:
    case Hit::TimeSignatureTag:
    case Hit::PitchGuideTag:
        return tool == WH_MouseToolType_Erase ? Mode::Erase : Mode::Select;
    case Hit::VelocityColumn:
        return Mode::VelocityPaint;
    case Hit::VelocityHandle:
        return Mode::VelocityHandle;
    case Hit::PianoKey:
        return Mode::PianoKey;
    }
    return Mode::None;
}

bool can_split_at(int64_t song_pos) {
    const Page* page = try_find<Page>(model_state().editing_page);
    return page && full_range_of(*page).first < song_pos && song_pos < full_range_of(*page).last;
}

} // namespace

// The last quarter of a cell goes up to its end. Where that quarter is narrower on screen than
// `snap_reach_px`, the reach is that many pixels, up to half the cell: otherwise whether a pointer a few
// pixels before a line reaches it would depend on where the line falls between two pixels.
int64_t snapped_song_pos(const StageHover& hover) {
    const int64_t pointed = hover.cursor_song_pos;
    if (!model_state().grid.snap_on) {
        return pointed;
    }
    const int64_t snapped = whc_snap_song_pos_down(pointed, true);
    if (snapped >= pointed) {
        return snapped;
    }
    const int64_t next = saturating_add(snapped, whc_snap_units_delta(1, snapped));
    const int64_t reach =
        saturating_sub(world_x_to_song_pos(snap_reach_px / stage_view_scale()), world_x_to_song_pos(0));
    const int64_t short_of_next = saturating_sub(next, pointed);
    const int64_t past_snapped = saturating_sub(pointed, snapped);
    return short_of_next <= reach && short_of_next < past_snapped ? next : snapped;
}

StageInteractionMode stage_interaction_mode(const Stage& stage, const GuiInput& input) {
    const WH_MouseToolType tool = model_state().mouse_tool;
    if (tool != WH_MouseToolType_EditVelocity && stage.hover_area == StageArea::NoteRows) {
        if (input.ctrl) {
            return Mode::PickInstrument;
        }
        if (input.alt) {
            return Mode::Erase;
        }
    }
    if (tool == WH_MouseToolType_Loop) {
        return Mode::InnerLoop;
    }
    if (tool == WH_MouseToolType_PageSplit && can_split_at(snapped_song_pos(stage))) {
        return Mode::PageSplit;
    }
    return mode_of_hit(stage.hit_kind, tool);
}

Control::CursorShape stage_get_cursor_shape(const Stage& stage) {
    if (stage.panning) {
        return Control::CURSOR_DRAG;
    }
    const Hit grabbed = stage.press_hover.hit_kind;
    switch (stage.interaction_mode) {
    case Mode::Create:
        return Control::CURSOR_IBEAM;
    case Mode::MovePlayhead:
    case Mode::IntroLength:
    case Mode::OutroLength:
    case Mode::PageLength:
    case Mode::InnerLoop:
        return Control::CURSOR_HSIZE;
    case Mode::Select:
        return is_note_edge(grabbed) ? Control::CURSOR_HSIZE : Control::CURSOR_ARROW;
    case Mode::GroupTopEdge:
    case Mode::GroupBottomEdge:
        return Control::CURSOR_VSIZE;
    case Mode::VelocityPaint:
        return grabbed == Hit::VelocityColumn ? Control::CURSOR_VSIZE : Control::CURSOR_ARROW;
    case Mode::BoxSelect:
        return Control::CURSOR_CROSS;
    default:
        return Control::CURSOR_ARROW;
    }
}

} // namespace wh
