/*
 * Walks the song's event tracks to read, empty or prune their lists of selected ids. Clearing and
 * deleting go through the content tables, pruning goes by page and instrument, and the box-select
 * snapshots cover the editing page alone. Visitors are generic lambdas, so one body serves notes,
 * controller changes and the page's own events. The rule for what is selectable is coded twice,
 * for a single instrument and as a set read in advance, and both must change together.
 */
#include "editing/selection.hpp"

#include "editing/event_track.hpp"
#include "editing/instruments.hpp"
#include "model/id_hash.hpp"

namespace wh {
namespace {

// The track is a handle on its row, so taking it by value still changes the song.
constexpr auto deselect_all = [](auto track) { track.deselect_all(); };

/// Goes by the tables, so it also reaches rows whose instrument, lane or page is gone.
void for_each_track_of_song(auto visit) {
    ModelState& song = model_state();
    for (InstrumentContents& row : song.instrument_contents) {
        visit(EventTrack<Note>(row));
    }
    for (ControlChangeGraphContents& row : song.control_change_graph_contents) {
        visit(EventTrack<ControlChange>(row));
    }
    for (Page& page : song.pages) {
        for_each_page_track(page, visit);
    }
}

template <class Event>
void delete_selected(EventTrack<Event> track) {
    // A copy, because deselecting shrinks the list during the loop. With 7, 9, 7 selected, the
    // first 7 has count 2, so it is destroyed once and deselected by search. That leaves 9 in
    // front with count 1, to be removed by index, and the last 7 finds its count at zero and is
    // skipped.
    const IdList ids = track.selected();
    IdHashMap<size_t> occurrences;
    for (const EntityId id : ids) {
        ++occurrences[id];
    }
    for (const EntityId id : ids) {
        const size_t count = std::exchange(occurrences[id], 0);
        if (count == 0) {
            continue;
        }
        track.destroy(id);
        // The usual case needs no search of the selection, which would make a large one quadratic.
        if (count == 1 && !track.selected().empty() && track.selected().front() == id) {
            track.deselect_at(0);
        } else {
            track.deselect(id);
        }
    }
}

template <class Event>
void destroy_and_deselect(EntityId source, EntityId page, EntityId event) {
    if (const auto track = EventTrack<Event>::find(page, source)) {
        track->destroy_and_deselect(event);
    }
}

} // namespace

void clear_selection() {
    {
        // The group ends with this block, so the change of tool below is not part of the undo
        // step.
        const ShortUndoGroup step;
        for_each_track_of_song(deselect_all);
    }
    if (model_state().mouse_tool == WH_MouseToolType_EditVelocity) {
        mouse_tool_set_unwrapped(WH_MouseToolType_Draw);
    }
}

void clear_velocity_edit_selection() {
    const ModelState& song = model_state();
    // Goes by the groups' lists and the editing page, so velocity selections on other pages stay.
    for (const StageGroup& group : song.stage_groups) {
        for (const EntityId instrument : group.instruments) {
            InstrumentContents_selected_notes_velocity_edit_remove_all(instrument, song.editing_page);
        }
    }
}

void prune_selection() {
    ModelState& song = model_state();
    // Read once for all pages, which holds because deselecting changes neither the groups nor solo
    // and mute.
    const SelectableInstruments selectable;
    for (Page& page : song.pages) {
        const bool editing = page.id == song.editing_page;
        for (const Instrument& instrument : song.instruments) {
            if (!editing || !selectable.contains(instrument)) {
                for_each_instrument_track(instrument, page.id, deselect_all);
            }
        }
        // The page's own events belong to no instrument, so the page alone decides and on the
        // editing page they stay selected.
        if (!editing) {
            for_each_page_track(page, deselect_all);
        }
    }
}

void delete_selection() {
    const ShortUndoGroup step;
    for_each_track_of_song([](auto track) { delete_selected(track); });
}

void InstrumentContents_notes_destroy_and_deselect(EntityId instrument, EntityId page, EntityId note) {
    destroy_and_deselect<Note>(instrument, page, note);
}

void ControlChangeGraphContents_changes_destroy_and_deselect(EntityId lane, EntityId page, EntityId change) {
    destroy_and_deselect<ControlChange>(lane, page, change);
}

bool editing_page_has_selected_notes() {
    const ModelState& song = model_state();
    return std::ranges::any_of(song.instruments, [&](const Instrument& instrument) {
        // Null if the instrument has no row on this page, which counts as nothing selected.
        const InstrumentContents* row = try_find_instrument_contents(instrument.id, song.editing_page);
        return row && !row->selected_notes.empty();
    });
}

bool editing_page_has_selection() {
    bool found = false;
    if (const EntityId page = model_state().editing_page; page != 0) {
        // The walk has no early exit; once something is found, the remaining lists are just not
        // looked at.
        for_each_track(page, [&](auto track) { found = found || !track.selected().empty(); });
    }
    return found;
}

bool instrument_is_selectable(const Instrument& instrument) {
    const ModelState& song = model_state();
    if (song.all_selectable) {
        return instrument_is_heard(instrument, any_instrument_is_soloed());
    }
    // Being listed by a group is not enough: the group must have this instrument as the one it
    // edits.
    return std::ranges::any_of(song.stage_groups, [&](const StageGroup& group) {
        return group.editing_instrument == instrument.id;
    });
}

SelectableInstruments::SelectableInstruments() : all_selectable_(model_state().all_selectable) {
    if (all_selectable_) {
        any_soloed_ = any_instrument_is_soloed();
        return;
    }
    const ModelList<StageGroup>& groups = model_state().stage_groups;
    // A group adds at most one entry, so the number of groups is room enough. Two groups that edit
    // the same instrument share an entry.
    edited_.clear(groups.size());
    for (const StageGroup& group : groups) {
        if (const EntityId id = group.editing_instrument; id != 0) {
            edited_.try_emplace(id, true);
        }
    }
}

bool SelectableInstruments::contains(const Instrument& instrument) const {
    if (all_selectable_) {
        return instrument_is_heard(instrument, any_soloed_);
    }
    return edited_.find(instrument.id) != nullptr;
}

void snapshot_selection_for_box_select() {
    const WriteLock lock;
    // Assigning replaces an earlier snapshot, so a track with nothing selected ends with an empty
    // one.
    for_each_track(model_state().editing_page,
                   [](auto track) { track.keep_when_box_selecting() = track.selected(); });
}

void clear_box_select_snapshot() {
    const WriteLock lock;
    for_each_track(model_state().editing_page, [](auto track) { track.keep_when_box_selecting().clear(); });
}

void snapshot_velocity_selection_for_box_select() {
    const WriteLock lock;
    for_each_instrument_row(model_state().editing_page, [](InstrumentContents& row) {
        row.selected_notes_velocity_edit_keep_when_box_selecting = row.selected_notes_velocity_edit;
    });
}

void clear_velocity_box_select_snapshot() {
    const WriteLock lock;
    for_each_instrument_row(model_state().editing_page, [](InstrumentContents& row) {
        row.selected_notes_velocity_edit_keep_when_box_selecting.clear();
    });
}

} // namespace wh
