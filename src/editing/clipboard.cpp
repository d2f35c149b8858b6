/*
 * Copies the selected events into the model's `selection_copy` and pastes them at another
 * position. Copying goes through the tracks of the editing page and keeps notes by instrument and
 * control changes by graph, along with the id of each source; the changes that belong to the page
 * have none. Pasting visits the same lists, moves all events by one common offset, so their
 * distances stay, and creates them in the track of their source or in one chosen instrument.
 */
#include "editing/clipboard.hpp"

#include "editing/arithmetic.hpp"
#include "editing/event_track.hpp"
#include "editing/selection.hpp"
#include "editing/snap_grid.hpp"

namespace wh {
namespace {

const SelectionCopy& clipboard() {
    return model_state().selection_copy;
}

// Looks for entries, not for events inside them. That is enough because `copy` makes an entry only
// for a track with something selected.
bool holds_changes() {
    return !clipboard().changes_of_graphs.empty() || !clipboard().tempo_changes.empty() ||
           !clipboard().time_signature_changes.empty() || !clipboard().pitch_guide_changes.empty();
}

/// Visits each list of copied events with the instrument or lane that it came from, if any.
void for_each_copied_list(auto visit) {
    for (const NotesOfInstrument& entry : clipboard().notes_of_instruments) {
        visit(entry.notes, entry.instrument);
    }
    for (const ChangesOfGraph& entry : clipboard().changes_of_graphs) {
        visit(entry.changes, entry.control_change_graph);
    }
    visit(clipboard().tempo_changes, EntityId{0});
    visit(clipboard().time_signature_changes, EntityId{0});
    visit(clipboard().pitch_guide_changes, EntityId{0});
}

void empty_clipboard() {
    SelectionCopy_notes_of_instruments_destroy_all();
    SelectionCopy_changes_of_graphs_destroy_all();
    SelectionCopy_tempo_changes_destroy_all();
    SelectionCopy_time_signature_changes_destroy_all();
    SelectionCopy_pitch_guide_changes_destroy_all();
}

template <class Event>
void copy_selected(EventTrack<Event> track, auto create, auto... entry) {
    // Events are stored at their original positions; only pasting shifts them. A selected id that
    // is found neither in the track nor elsewhere is skipped.
    for (const EntityId id : track.selected()) {
        // Asking the track first spares each lookup a search of the growing clipboard.
        const Event* in_track = find_in(track.events(), id);
        if (const Event* event = in_track ? in_track : find<Event>(id)) {
            construct_like(*event, event->song_pos, create, entry...);
        }
    }
}

void copy_track(EventTrack<Note> track) {
    const EntityId entry = SelectionCopy_notes_of_instruments_create();
    NotesOfInstrument_instrument_set(entry, track.source());
    const WriteLock lock;
    copy_selected(track, NotesOfInstrument_notes_create_construct, entry);
}

void copy_track(EventTrack<ControlChange> track) {
    const EntityId entry = SelectionCopy_changes_of_graphs_create();
    ChangesOfGraph_control_change_graph_set(entry, track.source());
    const WriteLock lock;
    copy_selected(track, ChangesOfGraph_changes_create_construct, entry);
}

template <PageChange Change>
void copy_track(EventTrack<Change> track) {
    copy_selected(track, EventTraits<Change>::create_in_clipboard);
}

template <class Event>
void paste_events(const ModelList<Event>& events, EntityId source, int64_t offset) {
    if (events.empty()) {
        return;
    }
    // A source that has no track on the editing page is passed over, and its events aren't pasted.
    if (const auto track = EventTrack<Event>::find(model_state().editing_page, source)) {
        for (const Event& event : events) {
            // Each new event joins the selection, which `paste` has cleared, so that afterwards
            // just the pasted events are selected.
            track->select(track->create(event, saturating_add(event.song_pos, offset)));
        }
    }
}

} // namespace

bool selection_copy_has_content() {
    return !clipboard().notes_of_instruments.empty() || holds_changes();
}

void copy() {
    // The old content goes first, so copying with nothing selected leaves the clipboard empty.
    empty_clipboard();
    for_each_track(model_state().editing_page, [](auto track) {
        if (!track.selected().empty()) {
            copy_track(track);
        }
    });
}

void cut() {
    copy();
    delete_selection();
}

void paste(int64_t song_pos, EntityId group) {
    const ShortUndoGroup step;
    clear_selection();
    const int64_t offset = paste_offset(song_pos);
    // There is a target only when the clipboard holds nothing but notes.
    const EntityId target = paste_target_instrument(group);
    for_each_copied_list([&](const auto& events, EntityId source) {
        // With a target, the lists of changes are all empty and `paste_events` returns before it
        // looks for a track, so the instrument's id is never taken for a graph's.
        paste_events(events, target != 0 ? target : source, offset);
    });
}

// The distance that brings the earliest copied event to the landing position. If the earliest is
// at 960 and `song_pos` snaps down to 1920, the offset is 960, and an event at 1200 lands at 2160.
// It is negative when pasting further to the left, and 0 for an empty clipboard.
int64_t paste_offset(int64_t song_pos) {
    std::optional<int64_t> earliest;
    for_each_copied_list([&](const auto& events, EntityId) {
        for (const auto& event : events) {
            // The highest value stands in until the first event is seen, so that any position
            // replaces it.
            earliest = std::min(earliest.value_or(highest_int64), event.song_pos.get());
        }
    });
    const int64_t landing = model_state().grid.snap_on ? whc_snap_song_pos_down(song_pos, true) : song_pos;
    return earliest ? saturating_sub(landing, *earliest) : 0;
}

// The instrument that takes the notes in place of their own, or 0 to send everything back to its
// source. Notes of several instruments go back as well, since one target would merge them.
EntityId paste_target_instrument(EntityId group) {
    const bool notes_of_one_instrument = clipboard().notes_of_instruments.size() == 1 && !holds_changes();
    if (model_state().all_selectable || !notes_of_one_instrument || group == 0) {
        return 0;
    }
    return StageGroup_editing_instrument_get(group);
}

} // namespace wh
