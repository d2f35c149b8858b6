// What the user has selected: id lists on the pages and their rows, whose changes are undoable.
//
// A list may name a record twice, or one that is gone; everything here copes with both. Main thread only.
// An operation opens an undo group only where it says so.
#pragma once

#include "model/id_hash.hpp"
#include "model/model.hpp"

namespace wh {

/// Deselects everything on every page as one undo step, and puts the velocity tool away.
void clear_selection();

void clear_velocity_edit_selection();

/// Deselects what lies off the editing page or belongs to an instrument that is not selectable.
void prune_selection();

/// Destroys what is selected on any page, as one undo step.
void delete_selection();

/// For the page's own kinds of change there is `EventTrack::destroy_and_deselect`.
void InstrumentContents_notes_destroy_and_deselect(EntityId instrument, EntityId page, EntityId note);
void ControlChangeGraphContents_changes_destroy_and_deselect(EntityId lane, EntityId page, EntityId change);

bool editing_page_has_selected_notes();
bool editing_page_has_selection();

/// With `all_selectable`, whether the instrument is audible; without, whether a group edits it.
bool instrument_is_selectable(const Instrument& instrument);

/// Answers `instrument_is_selectable` for many instruments, one lookup each, where a single call reads every
/// group. It holds what it read of the song, so it is made afresh after each edit of the groups, of solo
/// and mute, and of `all_selectable`.
class SelectableInstruments {
public:
    SelectableInstruments();

    bool contains(const Instrument& instrument) const;
    /// The same, sooner for an instrument that the group holding it edits.
    bool contains(const Instrument& instrument, const StageGroup& holder) const {
        return (!all_selectable_ && holder.editing_instrument == instrument.id) || contains(instrument);
    }

private:
    bool all_selectable_ = false;
    bool any_soloed_ = false;
    /// The groups' editing instruments. Empty with `all_selectable`. In one block, as the stage makes one of
    /// these for each layout of a frame.
    FlatIdMap<bool> edited_;
};

/// Fill and empty the `_keep_when_box_selecting` lists of the editing page: what a box adds to.
void snapshot_selection_for_box_select();
void clear_box_select_snapshot();
void snapshot_velocity_selection_for_box_select();
void clear_velocity_box_select_snapshot();

} // namespace wh
