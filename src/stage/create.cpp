/*
 * Makes a note, a controller point or a tag where the left button goes down, and lets the drag
 * that follows shape it. press_create clears the selection and chooses by what was hit; for a note
 * it leaves the id, group and instrument in the stage, where drag_create finds them. With such a
 * note the drag sets its length and pitch, and without one it draws points along a lane. Each
 * dragged length is remembered in the stage for the next new note.
 */
#include "editing/editing.hpp"
#include "stage/geometry.hpp"
#include "stage/gesture.hpp"
#include "stage/preview.hpp"

#include <algorithm>
#include <cmath>

namespace wh {
namespace {

constexpr int64_t new_time_signature_num = 4;
constexpr int64_t new_time_signature_denom = 4;

// Snapping can lead from an empty place to one that is taken, as in a double click late in a grid cell.
// A twin would lie unseen under what is there, so the two functions below make none.

EntityId find_or_create_note(InstrumentContents& row, int64_t song_pos, int64_t pitch, int64_t length) {
    for (const Note& note : events_in(row.notes, {song_pos, song_pos})) {
        // Only a note of the same start, pitch and length counts as a twin; one of another length
        // does not stop a new note.
        if (note.pitch == pitch && note.length == length) {
            return note.id;
        }
    }
    return instrument_contents_create_note(row, song_pos, pitch, length, model_state().new_note_velocity);
}

template <PageChange Event>
void create_tag(const Gesture& gesture, const Event& like) {
    const EventTrack<Event> track(gesture.page);
    // A tag already at this position stays as it is, whereas a controller point is replaced.
    if (events_in(track.events(), {gesture.song_pos, gesture.song_pos}).empty()) {
        track.create(like, gesture.song_pos);
    }
}

void create_note(const Gesture& gesture) {
    Stage& stage = gesture.stage;
    const EntityId instrument = StageGroup_editing_instrument_get(stage.hover_group);
    InstrumentContents* row = find_instrument_contents(instrument, gesture.page.id);
    if (!row) {
        return;
    }
    stage.created_note_group = stage.hover_group;
    stage.created_note_instrument = instrument;
    stage.created_note = find_or_create_note(*row, gesture.song_pos, stage.hover_pitch,
                                             new_note_length(stage, gesture.song_pos));
    stage_audition(instrument, stage.hover_pitch, model_state().new_note_velocity);
    // The press has cleared the selection, so an existing note that was found instead of created
    // is not listed twice.
    InstrumentContents_selected_notes_append(instrument, gesture.page.id, stage.created_note);
}

/// Puts a point at the pointer, in place of any that the lane has at that position.
void stage_set_controller_point(const Gesture& gesture) {
    const auto lane = EventTrack<ControlChange>::find(gesture.page.id, gesture.stage.hover_graph);
    if (!lane) {
        return;
    }
    // The ids are gathered first, as destroying a change alters the list that this loop walks.
    std::vector<EntityId> replaced;
    for (const ControlChange& change : events_in(lane->events(), {gesture.song_pos, gesture.song_pos})) {
        replaced.push_back(change.id);
    }
    const ShortUndoGroup one_wait_for_readers;
    std::for_each(replaced.rbegin(), replaced.rend(), [&](EntityId change) { lane->destroy(change); });
    lane->create({.value = gesture.stage.hover_value}, gesture.song_pos);
}

int64_t shortest_length_from(int64_t start) {
    if (!model_state().grid.snap_on) {
        return 1;
    }
    // From the start to the next grid point: if unit n lies at n * 240 ticks, a start of 240 is
    // unit 1, the next point is 480 and the length 240. The unit is widened before 1 is added, so
    // the highest one cannot overflow.
    return saturating_sub(grid_point(int64_t{whc_song_pos_to_snap_unit(start).unit} + 1), start);
}

void drag_created_length(const Gesture& gesture, int64_t start) {
    // A pointer at or before the start cannot turn the note backwards; it gets the shortest length
    // instead.
    const int64_t length =
        gesture.song_pos > start ? saturating_sub(gesture.song_pos, start) : shortest_length_from(start);
    Note_length_set(gesture.stage.created_note, length);
    stage_remember_note_length(gesture.stage, start, length);
}

void drag_created_pitch(const Stage& stage) {
    const EntityId note = stage.created_note;
    if (stage.hit_kind == StageHitKind::EmptyNoteRows && stage.hover_group == stage.created_note_group) {
        if (stage.hover_pitch != Note_pitch_get(note)) {
            Note_pitch_set(note, stage.hover_pitch);
            stage_audition(stage.created_note_instrument, stage.hover_pitch, Note_velocity_get(note));
        }
    } else if (const StageGroup* group = find_stage_group(stage.created_note_group)) {
        // Off the group's empty rows the note moves only if the pointer is past the group's range,
        // and then silently to the nearest end: with a top pitch of 72, a row of pitch 80 gives
        // 72. Within the range, as over another note, the pitch is left alone.
        const int64_t pitch = pitch_of_row(*group, stage.cursor_row);
        if (pitch > group->y_midi_note_end) {
            Note_pitch_set(note, group->y_midi_note_end);
        } else if (pitch < group->y_midi_note_begin) {
            Note_pitch_set(note, group->y_midi_note_begin);
        }
    }
}

} // namespace

void press_create(const Gesture& gesture) {
    clear_selection();
    switch (gesture.stage.hit_kind) {
    case StageHitKind::EmptyNoteRows:
        return create_note(gesture);
    case StageHitKind::EmptyLane:
        return stage_set_controller_point(gesture);
    case StageHitKind::EmptyTempoRow:
        return create_tag(gesture, TempoChange{.bpm = default_bpm});
    case StageHitKind::EmptyTimeSignatureRow:
        return create_tag(
            gesture, TimeSignatureChange{.num = new_time_signature_num, .denom = new_time_signature_denom});
    case StageHitKind::EmptyPitchGuideRow:
        return create_tag(gesture, EventTraits<PitchGuideChange>::global());
    // Any other hit has only cleared the selection.
    default:
        return;
    }
}

void drag_create(const Gesture& gesture) {
    const Stage& stage = gesture.stage;
    // A hand that shakes on a click must not change the new note's length.
    if (!stage.left_press_point) {
        return;
    }
    // 0 means that there is no created note to shape, so each motion over an empty lane places a
    // point.
    if (stage.created_note == 0) {
        if (stage.hit_kind == StageHitKind::EmptyLane) {
            stage_set_controller_point(gesture);
        }
    } else if (const Note* note = try_find_note(stage.created_note)) {
        drag_created_length(gesture, note->song_pos);
        // Pitch follows only a motion that is more vertical than horizontal: (3, -5) may change
        // it, (4, 4) does not. This keeps a sideways drag for length from slipping to a
        // neighbouring row.
        if (std::abs(gesture.input.relative.y) > std::abs(gesture.input.relative.x)) {
            drag_created_pitch(stage);
        }
    }
}

// With snapping on, the length is counted in snap units from `song_pos`, so its ticks depend on
// the grid there; otherwise the remembered ticks are used as they are.
int64_t new_note_length(const Stage& stage, int64_t song_pos) {
    if (!model_state().grid.snap_on) {
        return stage.remembered_note_length;
    }
    return whc_snap_units_delta(saturating_cast<int32_t>(stage.remembered_note_length_units), song_pos);
}

// The ticks are kept every time, the units only while snapping is on, so the last snapped count
// outlasts a spell without the grid.
void stage_remember_note_length(Stage& stage, int64_t start, int64_t length) {
    stage.remembered_note_length = length;
    if (model_state().grid.snap_on) {
        // Both ends of a short note can snap to one point, and the next note would have no length.
        stage.remembered_note_length_units =
            std::max(snap_units_between(start, saturating_add(start, length)), 1);
    }
}

int64_t grid_point(int64_t unit) {
    return whc_snap_unit_to_song_pos(saturating_cast<int32_t>(unit));
}

// Both ends are snapped down before they are compared. With 240 ticks to a unit, 250 and 730
// become 240 and 720, units 1 and 3, which gives 2; two places in one cell give 0, and a `to` in
// an earlier cell gives a negative count.
int32_t snap_units_between(int64_t from, int64_t to) {
    const auto unit_of = [](int64_t song_pos) -> int64_t {
        return whc_song_pos_to_snap_unit(whc_snap_song_pos_down(song_pos, true)).unit;
    };
    return saturating_cast<int32_t>(unit_of(to) - unit_of(from));
}

} // namespace wh
