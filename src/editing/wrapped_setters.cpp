#include "editing/wrapped_setters.hpp"

#include "editing/arithmetic.hpp"
#include "editing/instruments.hpp"
#include "editing/musical_time.hpp"
#include "editing/notes.hpp"
#include "editing/selection.hpp"

namespace wh {
namespace {

int64_t clamp_to_keys(int64_t key) {
    return std::clamp<int64_t>(key, 0, midi_key_count - 1);
}

void swing_notes_if_on(float amount, bool needs_commit) {
    if (model_state().grid.swing_on) {
        apply_swing_to_notes(amount, needs_commit);
    }
}

void remove_entries_of(EntityId page) {
    const ModelState& song = model_state();
    const ModelList<PageArrangeEntry> entries = song.page_arrangement;
    for (size_t index = entries.size(); index-- > 0;) {
        if (entries[index].page != page) {
            continue;
        }
        if (entries[index].id == song.viewing_page_entry) {
            viewing_archived_page_set_wrapped(page);
        }
        page_arrangement_remove_at(index);
    }
}

/// The group's key range sets its height, so the groups below it move up or down to stay stacked under it.
void layout_groups_below(EntityId group) {
    const ModelList<StageGroup>& groups = model_state().stage_groups;
    if (const size_t index = index_of_id(groups, group); index < groups.size()) {
        layout_stage_groups_from(saturating_cast<int32_t>(index));
    }
}

} // namespace

void DelayUnit_time_set_wrapped(float new_value) {
    DelayUnit_time_set_unwrapped(new_value);
    sync_delay_playback_pos();
}

void DelayUnit_time_set_wrapped_needs_commit(float new_value) {
    DelayUnit_time_set_unwrapped_needs_commit(new_value);
    sync_delay_playback_pos();
}

void sync_delay_playback_pos() {
    // The audio thread advances both positions while it holds the reader side.
    const WriteLock lock;
    DelayUnit& delay = model_state().synth.delay_unit;
    const auto frames = saturating_cast<int32_t>(delay.time * frames_per_second);
    delay.playback_pos = saturating_sub(delay.append_pos, frames);
}

void Grid_swing_amount_set_wrapped(float new_value) {
    const ShortUndoGroup step;
    Grid_swing_amount_set_unwrapped(new_value);
    swing_notes_if_on(Grid_swing_amount_get(), false);
}

void Grid_swing_amount_set_wrapped_needs_commit(float new_value) {
    Grid_swing_amount_set_unwrapped_needs_commit(new_value);
    swing_notes_if_on(Grid_swing_amount_get(), true);
}

void Grid_swing_for_denom_set_wrapped(int64_t new_value) {
    const ShortUndoGroup step;
    swing_notes_if_on(0.0f, false);
    Grid_swing_for_denom_set_unwrapped(new_value);
    swing_notes_if_on(Grid_swing_amount_get(), false);
}

void Grid_swing_on_set_wrapped(bool new_value) {
    const ShortUndoGroup step;
    Grid_swing_on_set_unwrapped(new_value);
    apply_swing_to_notes(Grid_swing_on_get() ? Grid_swing_amount_get() : 0.0f, false);
}

void Instrument_mute_set_wrapped(EntityId id, bool new_value) {
    Instrument_mute_set_unwrapped(id, new_value);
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

void StageGroup_editing_instrument_set_wrapped(EntityId id, EntityId new_value) {
    StageGroup_editing_instrument_set_unwrapped(id, new_value);
    if (new_value != 0) {
        Player_midi_input_channel_set(static_cast<int64_t>(Instrument_midi_channel_get(new_value)));
    }
    prune_selection();
    layout_stage_groups_from(0);
}

void StageGroup_y_midi_note_begin_set_wrapped(EntityId id, int64_t new_value) {
    const ShortUndoGroup step;
    StageGroup_y_midi_note_begin_set_unwrapped(id, clamp_to_keys(new_value));
    layout_groups_below(id);
}

void StageGroup_y_midi_note_begin_set_wrapped_needs_commit(EntityId id, int64_t new_value) {
    StageGroup_y_midi_note_begin_set_unwrapped_needs_commit(id, clamp_to_keys(new_value));
}

void StageGroup_y_midi_note_end_set_wrapped(EntityId id, int64_t new_value) {
    const ShortUndoGroup step;
    StageGroup_y_midi_note_end_set_unwrapped(id, clamp_to_keys(new_value));
    layout_groups_below(id);
}

void StageGroup_y_midi_note_end_set_wrapped_needs_commit(EntityId id, int64_t new_value) {
    StageGroup_y_midi_note_end_set_unwrapped_needs_commit(id, clamp_to_keys(new_value));
}

void Page_archived_set_wrapped(EntityId id, bool new_value) {
    Page_archived_set_unwrapped(id, new_value);
    if (new_value) {
        remove_entries_of(id);
    } else if (try_find<Page>(id)) {
        viewing_page_entry_set_wrapped(page_arrangement_create(id));
    }
}

void viewing_archived_page_set_wrapped(EntityId new_value) {
    if (new_value == model_state().viewing_archived_page) {
        return;
    }
    viewing_page_entry_set_unwrapped(0);
    viewing_archived_page_set_unwrapped(new_value);
    editing_page_set_wrapped(new_value);
    clear_selection();
}

void viewing_page_entry_set_wrapped(EntityId new_value) {
    if (new_value == model_state().viewing_page_entry) {
        return;
    }
    const EntityId page = PageArrangeEntry_page_get(new_value);
    viewing_archived_page_set_unwrapped(0);
    viewing_page_entry_set_unwrapped(new_value);
    editing_page_set_wrapped(page);
    clear_selection();
}

void mouse_tool_set_wrapped(WH_MouseToolType new_value) {
    if (new_value == WH_MouseToolType_EditVelocity) {
        if (!editing_page_has_selected_notes()) {
            return;
        }
        clear_velocity_edit_selection();
    }
    mouse_tool_set_unwrapped(new_value);
}

} // namespace wh
