// Moving what is selected with the mouse: the press that selects and remembers where each selected event
// stood, the drag that moves them all by the pointer's way in time and pitch, and the drag of velocity
// handles.
#include "editing/editing.hpp"
#include "stage/geometry.hpp"
#include "stage/gesture.hpp"
#include "stage/preview.hpp"
#include "stage/tag_rows.hpp"

namespace wh {
namespace {

using Hit = StageHitKind;

/// What a double click sets a controller point to.
constexpr int64_t centre_controller_value = 64;

/// Selects the event, if the page has it, and returns a copy of it.
template <class Event>
std::optional<Event> grab(const Gesture& gesture, EntityId source, EntityId id) {
    const auto track = EventTrack<Event>::find(gesture.page.id, source);
    const Event* found = track ? find_in(track->events(), id) : nullptr;
    if (!found) {
        return std::nullopt;
    }
    const Event event = *found;
    if (std::ranges::find(track->selected(), id) == track->selected().end()) {
        if (!gesture.input.shift) {
            clear_selection();
        }
        track->select(id);
    }
    int64_t grip = event.song_pos;
    if constexpr (std::same_as<Event, Note>) {
        grip = gesture.stage.hit_kind == Hit::NoteEndEdge ? end_of(event) : grip;
    }
    gesture.stage.snap_offset = saturating_sub(whc_snap_song_pos_down(grip, true), grip);
    return event;
}

/// Makes entry i of `origins` the `field` of the i-th selected event. The caller holds the writer side.
template <class Event>
void fill_origins(OriginList& origins, const IdList& selected, const ModelList<Event>& events,
                  Relaxed<int64_t> Event::*field) {
    origins.clear();
    for (const EntityId id : selected) {
        const Event* event = find_in(events, id);
        origins.push_back(event ? (event->*field).get() : 0);
    }
}

template <class Event>
void fill_origins(const EventTrack<Event>& track) {
    const auto fill = [&](OriginList& origins, Relaxed<int64_t> Event::*field) {
        fill_origins(origins, track.selected(), track.events(), field);
    };
    fill(track.origins(), &Event::song_pos);
    if constexpr (std::same_as<Event, Note>) {
        fill(track.owner().selected_notes_origins_length, &Note::length);
        fill(track.owner().selected_notes_origins_pitch, &Note::pitch);
    } else if constexpr (std::same_as<Event, ControlChange>) {
        fill(track.owner().selected_changes_origins_value, &ControlChange::value);
    }
}

/// Calls `visit(selected[i], origins[i]...)` for each index i of the selection whose event still exists:
/// each dragged event with the values it had when the drag began. Scripts hear of every edit and may change
/// any of the lists in answer, so the sizes are read anew each time.
template <class Event>
void for_each_selected_with_origins(const ModelList<Event>& events, const IdList& selected, auto visit,
                                    const auto&... origins) {
    for (size_t index = 0; index < std::min({selected.size(), origins.size()...}); ++index) {
        if (find_in(events, selected[index])) {
            visit(selected[index], origins[index]...);
        }
    }
}

/// Whether `selection` is still the one that the drag began with. After a delete or a paste in mid-drag, the
/// origins would belong to other events.
bool drag_still_holds(Stage& stage, std::vector<EntityId> selection) {
    if (stage.motion_count > 0) {
        return selection == stage.dragged_ids;
    }
    stage.dragged_ids = std::move(selection);
    return true;
}

/// Where the notes that a drag moves started from.
PitchRange pitches_at_press(EntityId page) {
    PitchRange pitches;
    const auto take_in = [&](EntityId, int64_t pitch) { pitches.take_in(pitch); };
    for_each_instrument_row(page, [&](const InstrumentContents& row) {
        for_each_selected_with_origins(row.notes, row.selected_notes, take_in,
                                       row.selected_notes_origins_pitch);
    });
    return pitches;
}

int64_t shift_midi_value(int64_t value, int64_t by) {
    return std::clamp<int64_t>(saturating_add(value, by), 0, highest_midi_value);
}

/// One motion of a drag of the selection: how far the pointer has come since the press, and the edits that
/// follow from that.
class SelectionDrag {
public:
    SelectionDrag(Stage& stage, EntityId page)
        : stage_(stage), grabbed_(stage.press_hover), snapping_(model_state().grid.snap_on),
          ticks_(saturating_sub(stage.cursor_song_pos, grabbed_.cursor_song_pos)),
          units_(snap_units_between(grabbed_.cursor_song_pos, stage.cursor_song_pos)),
          semitones_(pitch_change(page)) {}

    void apply(const EventTrack<Note>& track) const {
        const InstrumentContents& row = track.owner();
        const auto drag_note = [&](EntityId note, int64_t song_pos, int64_t length, int64_t pitch) {
            if (is_note_edge(grabbed_.hit_kind)) {
                resize(note, {song_pos, length});
                return;
            }
            if (grabbed_.hit_kind == Hit::NoteBody) {
                transpose(note, row.instrument_id, pitch);
            }
            set_span(note, moved({song_pos, length}));
        };
        for_each_selected_with_origins(row.notes, row.selected_notes, drag_note, row.selected_notes_origins,
                                       row.selected_notes_origins_length, row.selected_notes_origins_pitch);
    }

    template <class Event>
    void apply(const EventTrack<Event>& track) const {
        if (is_note_edge(grabbed_.hit_kind)) {
            return;
        }
        const auto move = [&](EntityId change, int64_t song_pos) {
            EventTraits<Event>::set_song_pos(change, moved({song_pos, 0}).song_pos);
        };
        for_each_selected_with_origins(track.events(), track.selected(), move, track.origins());
        if constexpr (std::same_as<Event, ControlChange>) {
            const auto lift = [by = value_change()](EntityId change, int64_t value) {
                ControlChange_value_set(change, shift_midi_value(value, by));
            };
            for_each_selected_with_origins(track.events(), track.selected(), lift,
                                           track.owner().selected_changes_origins_value);
        }
    }

private:
    static void set_span(EntityId note, SongSpan span) {
        Note_song_pos_set(note, span.song_pos);
        Note_length_set(note, span.length);
    }

    SongSpan moved(SongSpan origin) const {
        if (!snapping_) {
            return {saturating_add(origin.song_pos, ticks_), origin.length};
        }
        return move_by_snap_units(saturating_add(origin.song_pos, stage_.snap_offset), origin.length, units_);
    }

    /// While snapping, an edge keeps its distance from the grid point nearest to it.
    int64_t moved_edge(int64_t origin) const {
        if (!snapping_) {
            return saturating_add(origin, ticks_);
        }
        const int64_t edge = saturating_add(origin, stage_.snap_offset);
        const int64_t point = whc_snap_song_pos_down(edge, true);
        const int64_t unit = whc_song_pos_to_snap_unit(point).unit;
        return saturating_add(grid_point(unit + units_), saturating_sub(edge, point));
    }

    /// How far a resized note's moving edge may go towards its `fixed` edge, so that the note keeps a
    /// length: the moving edge lies after `fixed` when `direction` is 1, before it when -1. While snapping
    /// and with `fixed` on the grid, that is the next grid point past `fixed`, or the edge's `origin` if the
    /// note was shorter than one grid unit to begin with; otherwise one tick past `fixed`.
    int64_t closest_edge_to(int64_t fixed, int64_t origin, int64_t direction) const {
        const SnapUnitPos place = whc_song_pos_to_snap_unit(fixed);
        if (!snapping_ || place.ticks_past != 0) {
            return saturating_add(fixed, direction);
        }
        const int64_t neighbour = grid_point(place.unit + direction);
        return direction > 0 ? std::min(neighbour, origin) : std::max(neighbour, origin);
    }

    void resize(EntityId note, SongSpan origin) const {
        int64_t start = origin.song_pos;
        int64_t end = saturating_add(start, origin.length);
        if (grabbed_.hit_kind == Hit::NoteStartEdge) {
            start = std::min(moved_edge(start), closest_edge_to(end, start, -1));
        } else {
            end = std::max(moved_edge(end), closest_edge_to(start, end, 1));
        }
        const int64_t length = saturating_sub(end, start);
        set_span(note, {start, length});
        if (note == grabbed_.hit_note) {
            stage_remember_note_length(stage_, start, length);
        }
    }

    /// The rows that the pointer has risen, as far as the notes can follow it.
    int64_t pitch_change(EntityId page) const {
        if (grabbed_.hit_kind != Hit::NoteBody) {
            return 0;
        }
        return transposition_within_keys(int64_t{grabbed_.cursor_row} - stage_.cursor_row,
                                         pitches_at_press(page));
    }

    void transpose(EntityId note, EntityId instrument, int64_t origin) const {
        const int64_t pitch = saturating_add(origin, semitones_);
        if (note == grabbed_.hit_note && pitch != Note_pitch_get(note)) {
            stage_audition(instrument, pitch, Note_velocity_get(note));
        }
        Note_pitch_set(note, pitch);
    }

    int64_t value_change() const {
        if (grabbed_.hit_kind != Hit::ControllerPoint) {
            return 0;
        }
        const float height_between_gutters = model_state().grid.cell_world_height * (rows_per_lane - 1);
        const float risen = grabbed_.cursor_world_pos.y - stage_.cursor_world_pos.y;
        return saturating_cast<int64_t>(risen / height_between_gutters * highest_midi_value);
    }

    Stage& stage_;
    const StageHover& grabbed_;
    const bool snapping_;
    const int64_t ticks_;
    const int32_t units_;
    const int64_t semitones_;
};

} // namespace

void press_select(const Gesture& gesture) {
    const Stage& stage = gesture.stage;
    if (is_note(stage.hit_kind)) {
        if (const auto note = grab<Note>(gesture, stage.hit_instrument, stage.hit_note)) {
            stage_audition(stage.hit_instrument, note->pitch, note->velocity);
        }
    } else if (stage.hit_kind == Hit::ControllerPoint) {
        if (grab<ControlChange>(gesture, stage.hover_graph, stage.hit_id) && gesture.input.double_click) {
            ControlChange_value_set(stage.hit_id, centre_controller_value);
        }
    } else {
        visit_tag_row(gesture.page, stage.hover_tag_row,
                      [&]<class Event>(const TagRowInfo&, EventTrack<Event>) {
                          const auto change = grab<Event>(gesture, 0, stage.hit_id);
                          if (change && gesture.input.double_click) {
                              const godot::Rect2& tag = stage.hit_tag_rect;
                              edit_tag(*change, gesture.window,
                                       godot::Rect2(gesture.stage_rect.position + tag.position, tag.size));
                          }
                      });
    }
}

void drag_selection(const Gesture& gesture) {
    const EntityId page = gesture.page.id;
    std::vector<EntityId> selection;
    for_each_track(page, [&](auto track) {
        selection.insert(selection.end(), track.selected().begin(), track.selected().end());
    });
    if (!drag_still_holds(gesture.stage, std::move(selection))) {
        return;
    }
    // Every move re-sorts a list, and would otherwise wait for the audio thread by itself.
    const ShortUndoGroup one_wait_for_readers;
    if (gesture.stage.motion_count == 0) {
        for_each_track(page, [](auto track) { fill_origins(track); });
    }
    const SelectionDrag drag(gesture.stage, page);
    for_each_track(page, [&](auto track) { drag.apply(track); });
}

void drag_velocity_handles(const Gesture& gesture) {
    Stage& stage = gesture.stage;
    if (!stage.velocity_overlay_on) { // the tool was changed in mid-drag, so the pointer names no velocity
        return;
    }
    std::vector<EntityId> selection;
    for_each_instrument_row(gesture.page.id, [&](InstrumentContents& row) {
        const IdList& picked = row.selected_notes_velocity_edit;
        selection.insert(selection.end(), picked.begin(), picked.end());
        if (stage.motion_count == 0) {
            const WriteLock lock;
            fill_origins(row.selected_notes_velocity_edit_origins, picked, row.notes, &Note::velocity);
        }
    });
    if (!drag_still_holds(stage, std::move(selection))) {
        return;
    }
    const int64_t risen = int64_t{stage.hover_velocity_raw} - stage.press_hover.hover_velocity_raw;
    const auto lift = [risen](EntityId note, int64_t origin) {
        model_state().new_note_velocity = shift_midi_value(origin, risen);
        Note_velocity_set(note, model_state().new_note_velocity);
    };
    for_each_instrument_row(gesture.page.id, [&](const InstrumentContents& row) {
        for_each_selected_with_origins(row.notes, row.selected_notes_velocity_edit, lift,
                                       row.selected_notes_velocity_edit_origins);
    });
}

} // namespace wh
