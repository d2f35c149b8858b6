// Selecting with a box drawn by the right button: the notes and events inside it, or the velocity handles,
// become the selection, added to what was selected before when the box began with Shift.
#include "editing/editing.hpp"
#include "model/id_hash.hpp"
#include "stage/geometry.hpp"
#include "stage/gesture.hpp"
#include "stage/tag_rows.hpp"

using namespace godot;

namespace wh {
namespace {

using Ids = std::vector<EntityId>;

/// Both ends included; they may be given in either order.
class Bounds {
public:
    Bounds(int64_t a, int64_t b) : low_(std::min(a, b)), high_(std::max(a, b)) {}

    bool holds(int64_t value) const { return low_ <= value && value <= high_; }
    /// Whether the stretch from `start` to `end` does more than touch them.
    bool overlaps(int64_t start, int64_t end) const { return low_ < end && start < high_; }

private:
    int64_t low_;
    int64_t high_;
};

/// The events that the box adds, in song order, and then those of `keep` that still exist; each once.
template <class Event>
Ids boxed_or_kept(const ModelList<Event>& events, const IdList& keep, auto is_in_box) {
    const IdSet kept(keep);
    IdHashSet still_to_keep;
    Ids ids;
    for (const Event& event : events) {
        if (kept.contains(event.id)) {
            still_to_keep.insert(event.id);
        } else if (is_in_box(event)) {
            ids.push_back(event.id);
        }
    }
    for (const EntityId id : keep) {
        if (still_to_keep.erase(id) > 0) {
            ids.push_back(id);
        }
    }
    return ids;
}

/// Edits `selection` until it equals `wanted`, touching only where the two differ: the ids of `selection`
/// that `wanted` holds in the same order stay where they are (matched front to back), the others are
/// removed, and the ids of `wanted` left unmatched are inserted at their places in it. Every edit stays in
/// the undo history, and a box over thousands of notes changes by a few at each of its hundreds of motions.
void edit_selection_to_match(const IdList& selection, const Ids& wanted, auto remove_at, auto insert_at) {
    const IdSet present(selection);
    const auto is_present = [&](EntityId id) { return present.contains(id); };
    if (selection.size() == wanted.size() && std::ranges::all_of(wanted, is_present)) {
        return;
    }
    std::vector<bool> stays(selection.size());
    std::vector<size_t> missing;
    size_t next = 0;
    for (size_t index = 0; index < wanted.size(); ++index) {
        while (is_present(wanted[index]) && next < selection.size() && selection[next] != wanted[index]) {
            ++next;
        }
        if (next < selection.size() && selection[next] == wanted[index]) {
            stays[next++] = true;
        } else {
            missing.push_back(index);
        }
    }
    const ShortUndoGroup one_wait_for_readers;
    for (size_t index = stays.size(); index-- > 0;) {
        if (!stays[index]) {
            remove_at(index);
        }
    }
    for (const size_t index : missing) {
        insert_at(wanted[index], index);
    }
}

template <class Event>
void select_in_box(const EventTrack<Event>& track, auto is_in_box) {
    edit_selection_to_match(
        track.selected(), boxed_or_kept(track.events(), track.keep_when_box_selecting(), is_in_box),
        [&](size_t index) { track.deselect_at(index); },
        [&](EntityId id, size_t index) { track.select_at(id, index); });
}

/// The box between the press and the pointer.
class SelectionBox {
public:
    SelectionBox(const Stage& stage, const StageLayout& layout)
        : from_(stage.press_hover), to_(stage), layout_(layout),
          ticks_(from_.cursor_song_pos, to_.cursor_song_pos) {}

    void select_notes(const GroupLayout& group, const MemberLayout& member) const {
        const auto inside = [&](const StageHover& corner) {
            return corner.hover_area == StageArea::NoteRows && corner.hover_group == group.group->id;
        };
        const auto pitch_at = [&](const StageHover& corner) {
            return inside(corner) ? corner.hover_pitch : beyond(corner, group.rows);
        };
        // A box that reaches past one edge of the group's rows takes what lies beyond that edge, but one
        // whose two corners both lie beyond the same edge takes nothing of it; nor does a damaged group
        // without rows.
        const auto above = [&](const StageHover& corner) {
            return !inside(corner) && layout_.view.to_screen(corner.cursor_world_pos).y < group.rows.from;
        };
        const bool misses =
            group.row_count() <= 0 || (!inside(from_) && !inside(to_) && above(from_) == above(to_));
        const Bounds pitches(pitch_at(from_), pitch_at(to_));
        if (const auto track = EventTrack<Note>::find(layout_.page->id, member.instrument->id)) {
            select_in_box(*track, [&](const Note& note) {
                return !misses && pitches.holds(note.pitch) && ticks_.overlaps(note.song_pos, end_of(note));
            });
        }
    }

    void select_points(const LaneLayout& lane) const {
        const auto value_at = [&](const StageHover& corner) {
            return corner.hover_graph == lane.graph->id ? corner.hover_value : beyond(corner, lane.y);
        };
        const Bounds values(value_at(from_), value_at(to_));
        if (const auto track = EventTrack<ControlChange>::find(layout_.page->id, lane.graph->id)) {
            select_in_box(*track, [&](const ControlChange& change) {
                return values.holds(change.value) && ticks_.overlaps(change.song_pos, change.song_pos);
            });
        }
    }

    void select_tags(const TagSlots& slots) const {
        const Rect2 box = layout_.view.rect_between(from_.cursor_world_pos, to_.cursor_world_pos);
        for_each_tag_row(*layout_.page, [&](const TagRowInfo& info, auto track) {
            select_in_box(track, [&](const auto& change) {
                return slots.box(info.row, layout_.view.x_of(change.song_pos)).intersects(box);
            });
        });
    }

    void select_velocity_handles(const InstrumentContents& row) const {
        const Bounds velocities(from_.hover_velocity_raw, to_.hover_velocity_raw);
        const IdSet selected(row.selected_notes);
        const auto is_in_box = [&](const Note& note) {
            return ticks_.holds(note.song_pos) && velocities.holds(note.velocity) &&
                   selected.contains(note.id);
        };
        const EntityId instrument = row.instrument_id;
        const EntityId page = row.page_id;
        edit_selection_to_match(
            row.selected_notes_velocity_edit,
            boxed_or_kept(row.notes, row.selected_notes_velocity_edit_keep_when_box_selecting, is_in_box),
            [&](size_t index) {
                InstrumentContents_selected_notes_velocity_edit_remove_at(instrument, page, index);
            },
            [&](EntityId note, size_t index) {
                InstrumentContents_selected_notes_velocity_edit_insert(instrument, page, note, index);
            });
    }

private:
    /// The pitch or value of a corner that lies above or below an area: just outside the MIDI range.
    int64_t beyond(const StageHover& corner, Extent area) const {
        return layout_.view.to_screen(corner.cursor_world_pos).y < area.from ? highest_midi_value + 1 : -1;
    }

    const StageHover& from_;
    const StageHover& to_;
    const StageLayout& layout_;
    const Bounds ticks_;
};

bool boxing_velocity_handles() {
    return model_state().mouse_tool == WH_MouseToolType_EditVelocity;
}

} // namespace

void begin_box_selection(bool adding) {
    if (boxing_velocity_handles()) {
        adding ? snapshot_velocity_selection_for_box_select() : clear_velocity_box_select_snapshot();
    } else {
        adding ? snapshot_selection_for_box_select() : clear_box_select_snapshot();
    }
}

StageReach box_selection_reach(const Stage& stage) {
    const StageView view = StageView::current();
    const Extent y =
        Extent{view.to_screen(stage.press_hover.cursor_world_pos).y, view.to_screen(stage.cursor_world_pos).y}
            .ordered();
    if (boxing_velocity_handles()) {
        return y; // whose handles are boxed from the song's rows, wherever their notes lie
    }
    // What lies outside the box goes back to what was kept, so a selection anywhere is of the box's concern.
    return {std::isfinite(y.from) && std::isfinite(y.to) ? y : unbounded, HeldSelection::Everything};
}

void drag_box_selection(const Gesture& gesture) {
    const std::optional<StageLayout> layout = StageLayout::current(box_selection_reach(gesture.stage));
    if (!layout) {
        return;
    }
    const SelectionBox box(gesture.stage, *layout);
    if (boxing_velocity_handles()) {
        for_each_instrument_row(gesture.page.id, [&](const auto& row) { box.select_velocity_handles(row); });
        return;
    }
    if (gesture.stage.motion_count == 0) {
        prune_selection(); // of what no box can reach
    }
    layout->for_each_selectable([&](const GroupLayout& group, const MemberLayout& member) {
        box.select_notes(group, member);
        for (const LaneLayout& lane : member.lanes) {
            box.select_points(lane);
        }
    });
    box.select_tags(TagSlots(gesture.window.theme()));
}

} // namespace wh
