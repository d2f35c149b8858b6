// What lies under the pointer on the stage, and what a press there would do.
#pragma once

#include "model/model.hpp"

#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <cstdint>

namespace wh {

enum class StageArea : int32_t { None, NoteRows, ControllerLane };

/// The three rows along the stage's top edge, from the top.
enum class TagRow : int32_t { None, Tempo, TimeSignature, PitchGuide };

/// Where the pointer lies along an area or a tag row.
enum class StageSpan : int32_t { None, Inside, Outside };

enum class StageHitKind : int32_t {
    Nothing,
    EmptyNoteRows,
    EmptyLane,
    EmptyTempoRow,
    EmptyTimeSignatureRow,
    EmptyPitchGuideRow,
    PageEnd,
    GroupTopEdge,
    GroupBottomEdge,
    IntroTab,
    OutroTab,
    Playhead,
    NoteBody,
    NoteStartEdge,
    NoteEndEdge,
    ControllerPoint,
    TempoTag,
    TimeSignatureTag,
    PitchGuideTag,
    VelocityColumn,
    VelocityHandle,
    PianoKey,
};

constexpr bool is_note_edge(StageHitKind hit) {
    return hit == StageHitKind::NoteStartEdge || hit == StageHitKind::NoteEndEdge;
}

constexpr bool is_note(StageHitKind hit) {
    return hit == StageHitKind::NoteBody || is_note_edge(hit);
}

enum class StageInteractionMode : int32_t {
    None,
    Create,
    Erase,
    MovePlayhead,
    IntroLength,
    OutroLength,
    PageLength,
    GroupTopEdge,
    GroupBottomEdge,
    Select, ///< select, move or resize
    VelocityPaint,
    VelocityHandle,
    PianoKey,
    BoxSelect,
    InnerLoop,
    PickInstrument,
    PageSplit,
};

/// The result of a hit test.
struct StageHover {
    godot::Vector2 cursor_world_pos;
    int64_t cursor_song_pos = 0;
    int32_t cursor_row = 0;

    StageArea hover_area = StageArea::None;
    StageSpan hover_area_span = StageSpan::None; ///< inside: from the intro's start to the outro's end
    EntityId hover_group = 0;
    int64_t hover_pitch = 0;  ///< over note rows; over a lane, the instrument that owns it
    EntityId hover_graph = 0; ///< over a lane
    int64_t hover_value = 0;  ///< over a lane: the controller value at the pointer's height

    TagRow hover_tag_row = TagRow::None;
    StageSpan hover_tag_row_span = StageSpan::None; ///< inside: the page without its intro and outro

    bool velocity_overlay_on = false;
    int32_t hover_velocity = 0;
    int32_t hover_velocity_raw = 0; ///< not clamped to 0..127

    StageHitKind hit_kind = StageHitKind::Nothing;
    godot::Rect2 hit_tag_rect;
    EntityId hit_id = 0; ///< the change of a point or a tag; else the group
    EntityId hit_instrument = 0;
    EntityId hit_note = 0;
    int32_t hit_pitch = 0; ///< of a piano key

    /// The group that a paste here is aimed at, or 0.
    EntityId paste_group() const { return hover_area == StageArea::NoteRows ? hover_group : 0; }

    bool operator==(const StageHover&) const = default;
};

} // namespace wh
