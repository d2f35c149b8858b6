/*
 * Checks a new value, writes it through the field's unwrapped setter, and then brings what depends
 * on it into line: the delay's read position, swung notes, the stage group layout, the selection
 * or the page being edited. A check that fails returns before that write. The delay and swing
 * follow-ups read the field back from the model, so they have to come after it. Archiving goes
 * through the two viewing setters, which also switch the edited page and clear the selection.
 */
#include "editing/wrapped_setters.hpp"

#include "editing/arithmetic.hpp"
#include "editing/instruments.hpp"
#include "editing/musical_time.hpp"
#include "editing/notes.hpp"
#include "editing/selection.hpp"

namespace wh {
namespace {

int64_t clamp_to_keys(int64_t key) {
    return limits::key.admit(key);
}

/// Whether a group may have `key` as its lowest key (`is_lowest`) or its highest, with the other one as it
/// is; reported if not. A missing group is left to the setter to report.
bool keeps_keys_in_order(EntityId id, int64_t key, bool is_lowest, std::string_view accessor,
                         std::string_view operation) {
    const StageGroup* group = try_find<StageGroup>(id);
    if (!group) {
        return true;
    }
    // The new key is paired with the stored key of the other end. Equal keys pass and leave a
    // group of one row. In a group of 48 to 72, a new lowest key of 80 gives 80 and 72 and is
    // refused, while 72 is let through.
    const int64_t lowest = is_lowest ? key : group->y_midi_note_begin.get();
    const int64_t highest = is_lowest ? group->y_midi_note_end.get() : key;
    if (lowest <= highest) {
        return true;
    }
    const std::string why = is_lowest ? " is above the group's highest key " + std::to_string(highest)
                                      : " is below the group's lowest key " + std::to_string(lowest);
    report_refused_value(accessor, operation, is_lowest ? "y_midi_note_begin" : "y_midi_note_end",
                         std::to_string(key) + why);
    return false;
}

/// Whether an id is 0 or that of a record of the kind; reported if not.
template <class Record>
bool is_none_or_found(EntityId id, std::string_view record, std::string_view accessor,
                      std::string_view field) {
    if (id == 0 || try_find<Record>(id)) {
        return true;
    }
    report_refused_value(accessor, "set_wrapped", field, no_such_record(record, id));
    return false;
}

// While swing is off, a change of the amount or the denominator touches the field alone. The notes
// catch up in `Grid_swing_on_set_wrapped`, which reads the amount when swing is turned on.
void swing_notes_if_on(float amount, bool needs_commit) {
    if (model_state().grid.swing_on) {
        apply_swing_to_notes(amount, needs_commit);
    }
}

void remove_entries_of(EntityId page) {
    const ModelState& song = model_state();
    // A copy, walked from the back: a removal shifts only the entries after it, so the indices
    // still to come mean the same in the copy and in the song. With entries of pages 5, 7 and 5,
    // archiving page 5 removes index 2 and then index 0.
    const ModelList<PageArrangeEntry> entries = song.page_arrangement;
    for (size_t index = entries.size(); index-- > 0;) {
        if (entries[index].page != page) {
            continue;
        }
        if (entries[index].id == song.viewing_page_entry) {
            // Has to come before the removal, or the view would name an entry that is gone. The
            // call sets `viewing_page_entry` to 0 and shows the same page as an archived one.
            viewing_archived_page_set_wrapped(page);
        }
        page_arrangement_remove_at(index);
    }
}

/// The group's key range sets its height, so the groups below it move up or down to stay stacked under it.
void layout_groups_below(EntityId group) {
    const ModelList<StageGroup>& groups = model_state().stage_groups;
    // An id that is not in the list lays out nothing. The layout starts at the changed group
    // itself, not at the one after it.
    if (const size_t index = index_of_id(groups, group); index < groups.size()) {
        layout_stage_groups_from(saturating_cast<int32_t>(index));
    }
}

} // namespace

void DelayUnit_time_set_wrapped(float new_value) {
    if (!admits_value<&DelayUnit::time>("DelayUnit_time_set_wrapped", "set_wrapped", "time", new_value)) {
        return;
    }
    // The write comes first because `sync_delay_playback_pos` takes the delay time from the model,
    // not from an argument.
    DelayUnit_time_set_unwrapped(new_value);
    sync_delay_playback_pos();
}

void DelayUnit_time_set_wrapped_needs_commit(float new_value) {
    if (!admits_value<&DelayUnit::time>("DelayUnit_time_set_wrapped_needs_commit", "set_wrapped_needs_commit",
                                        "time", new_value)) {
        return;
    }
    DelayUnit_time_set_unwrapped_needs_commit(new_value);
    sync_delay_playback_pos();
}

void sync_delay_playback_pos() {
    // The audio thread advances both positions while it holds the reader side.
    const WriteLock lock;
    DelayUnit& delay = model_state().synth.delay_unit;
    // The delay time is in seconds. With `append_pos` at 30000 and a delay worth 24000 frames,
    // `playback_pos` becomes 6000; with `append_pos` at 10000 it becomes -14000. The arithmetic
    // saturates at the ends of the integer range instead of overflowing.
    const auto frames = saturating_cast<int32_t>(delay.time * frames_per_second);
    delay.playback_pos = saturating_sub(delay.append_pos, frames);
}

void Grid_swing_amount_set_wrapped(float new_value) {
    if (!admits_value<&Grid::swing_amount>("Grid_swing_amount_set_wrapped", "set_wrapped", "swing_amount",
                                           new_value)) {
        return;
    }
    // Holds the new amount and the moved notes together, so that one undo takes back both.
    const ShortUndoGroup step;
    Grid_swing_amount_set_unwrapped(new_value);
    swing_notes_if_on(Grid_swing_amount_get(), false);
}

void Grid_swing_amount_set_wrapped_needs_commit(float new_value) {
    if (!admits_value<&Grid::swing_amount>("Grid_swing_amount_set_wrapped_needs_commit",
                                           "set_wrapped_needs_commit", "swing_amount", new_value)) {
        return;
    }
    Grid_swing_amount_set_unwrapped_needs_commit(new_value);
    // The flag makes the note edits await a commit like the amount itself, and no undo group is
    // opened here.
    swing_notes_if_on(Grid_swing_amount_get(), true);
}

void Grid_swing_for_denom_set_wrapped(int64_t new_value) {
    if (!admits_value<&Grid::swing_for_denom>("Grid_swing_for_denom_set_wrapped", "set_wrapped",
                                              "swing_for_denom", new_value)) {
        return;
    }
    const ShortUndoGroup step;
    // The swing has to come out under the old denominator, the one it was put in with. Writing the
    // new one first would make this call look for swung notes on the wrong subdivision. The last
    // call then swings the straight notes by the new denominator.
    swing_notes_if_on(0.0f, false);
    Grid_swing_for_denom_set_unwrapped(new_value);
    swing_notes_if_on(Grid_swing_amount_get(), false);
}

void Grid_swing_on_set_wrapped(bool new_value) {
    const ShortUndoGroup step;
    Grid_swing_on_set_unwrapped(new_value);
    // Does not go through `swing_notes_if_on`, which would do nothing once swing is off. Turning
    // it off must still rewrite the notes, with an amount of 0, to straighten them.
    apply_swing_to_notes(Grid_swing_on_get() ? Grid_swing_amount_get() : 0.0f, false);
}

void Instrument_mute_set_wrapped(EntityId id, bool new_value) {
    Instrument_mute_set_unwrapped(id, new_value);
    // Starts at the first group, so the whole stack is laid out, unlike after a change of key
    // range.
    layout_stage_groups_from(0);
    prune_selection();
}

void Instrument_solo_set_wrapped(EntityId id, bool new_value) {
    Instrument_solo_set_unwrapped(id, new_value);
    layout_stage_groups_from(0);
    prune_selection();
}

void all_selectable_set_wrapped(bool new_value) {
    all_selectable_set_unwrapped(new_value);
    prune_selection();
    layout_stage_groups_from(0);
}

// Membership is tested before any write, so an instrument that the group does not list changes
// neither the MIDI input channel nor the selection or layout.
void StageGroup_editing_instrument_set_wrapped(EntityId id, EntityId new_value) {
    if (const StageGroup* group = try_find<StageGroup>(id);
        group && std::ranges::find(group->instruments, new_value) == group->instruments.end()) {
        report_refused_value("StageGroup_editing_instrument_set_wrapped", "set_wrapped", "editing_instrument",
                             "the group has no Instrument " + std::to_string(new_value));
        return;
    }
    StageGroup_editing_instrument_set_unwrapped(id, new_value);
    if (new_value != 0) {
        Player_midi_input_channel_set(static_cast<int64_t>(Instrument_midi_channel_get(new_value)));
    }
    prune_selection();
    layout_stage_groups_from(0);
}

void StageGroup_y_midi_note_begin_set_wrapped(EntityId id, int64_t new_value) {
    const int64_t key = clamp_to_keys(new_value);
    if (keeps_keys_in_order(id, key, true, "StageGroup_y_midi_note_begin_set_wrapped", "set_wrapped")) {
        // Opened only once the keys are known to be in order, so a refused key makes no undo step.
        // It joins the key change with the moves of the groups below.
        const ShortUndoGroup step;
        StageGroup_y_midi_note_begin_set_unwrapped(id, key);
        layout_groups_below(id);
    }
}

void StageGroup_y_midi_note_begin_set_wrapped_needs_commit(EntityId id, int64_t new_value) {
    const int64_t key = clamp_to_keys(new_value);
    if (keeps_keys_in_order(id, key, true, "StageGroup_y_midi_note_begin_set_wrapped_needs_commit",
                            "set_wrapped_needs_commit")) {
        // Only the key is written here; the groups below are laid out by the setter that needs no
        // commit.
        StageGroup_y_midi_note_begin_set_unwrapped_needs_commit(id, key);
    }
}

void StageGroup_y_midi_note_end_set_wrapped(EntityId id, int64_t new_value) {
    const int64_t key = clamp_to_keys(new_value);
    if (keeps_keys_in_order(id, key, false, "StageGroup_y_midi_note_end_set_wrapped", "set_wrapped")) {
        const ShortUndoGroup step;
        StageGroup_y_midi_note_end_set_unwrapped(id, key);
        layout_groups_below(id);
    }
}

void StageGroup_y_midi_note_end_set_wrapped_needs_commit(EntityId id, int64_t new_value) {
    const int64_t key = clamp_to_keys(new_value);
    if (keeps_keys_in_order(id, key, false, "StageGroup_y_midi_note_end_set_wrapped_needs_commit",
                            "set_wrapped_needs_commit")) {
        StageGroup_y_midi_note_end_set_unwrapped_needs_commit(id, key);
    }
}

void Page_archived_set_wrapped(EntityId id, bool new_value) {
    Page_archived_set_unwrapped(id, new_value);
    if (new_value) {
        remove_entries_of(id);
    } else if (try_find<Page>(id)) {
        // The new entry must exist before it can be viewed, since the viewing setter refuses an
        // unknown id. That setter also resets `viewing_archived_page`, which may still name this
        // page.
        viewing_page_entry_set_wrapped(page_arrangement_create(id));
    }
}

void viewing_archived_page_set_wrapped(EntityId new_value) {
    if (new_value == model_state().viewing_archived_page ||
        !is_none_or_found<Page>(new_value, "Page", "viewing_archived_page_set_wrapped",
                                "viewing_archived_page")) {
        return;
    }
    // An arrangement entry and an archived page are not viewed together: this setter clears the
    // entry, and `viewing_page_entry_set_wrapped` clears the archived page. Both return early for
    // the value already held, which leaves the selection as it is.
    viewing_page_entry_set_unwrapped(0);
    viewing_archived_page_set_unwrapped(new_value);
    editing_page_set_wrapped(new_value);
    clear_selection();
}

void viewing_page_entry_set_wrapped(EntityId new_value) {
    if (new_value == model_state().viewing_page_entry ||
        !is_none_or_found<PageArrangeEntry>(new_value, "PageArrangeEntry", "viewing_page_entry_set_wrapped",
                                            "viewing_page_entry")) {
        return;
    }
    const EntityId page = PageArrangeEntry_page_get(new_value);
    viewing_archived_page_set_unwrapped(0);
    viewing_page_entry_set_unwrapped(new_value);
    editing_page_set_wrapped(page);
    clear_selection();
}

void mouse_tool_set_wrapped(WH_MouseToolType new_value) {
    if (!admits_value<&ModelState::mouse_tool>("mouse_tool_set_wrapped", "set_wrapped", "mouse_tool",
                                               new_value)) {
        return;
    }
    if (new_value == WH_MouseToolType_EditVelocity) {
        // Returns without a report, and the current tool stays. With notes selected, the earlier
        // velocity edit selection is cleared before the tool changes.
        if (!editing_page_has_selected_notes()) {
            return;
        }
        clear_velocity_edit_selection();
    }
    mouse_tool_set_unwrapped(new_value);
}

} // namespace wh
