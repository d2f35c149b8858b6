// The setters of fields whose change has consequences elsewhere in the song. Each does what the field's
// `set_unwrapped` does, and more. Each refuses what that one refuses, and what a song file would not keep,
// before it changes anything, with one line that names it. Main thread only. (`editing_page_set_wrapped` is
// the model's own.)
#pragma once

#include "model/model.hpp"

#include <cstdint>

namespace wh {

/// Also move the delay line's read position.
void DelayUnit_time_set_wrapped(float new_value);
void DelayUnit_time_set_wrapped_needs_commit(float new_value);

/// Puts the delay line's read position one delay time behind its write position. Takes the writer side.
void sync_delay_playback_pos();

/// Also move the swung notes of the editing page, in the same undo step.
void Grid_swing_amount_set_wrapped(float new_value);
void Grid_swing_amount_set_wrapped_needs_commit(float new_value);
void Grid_swing_for_denom_set_wrapped(int64_t new_value);
void Grid_swing_on_set_wrapped(bool new_value);

/// Also prune the selection and lay out the stage groups.
void Instrument_mute_set_wrapped(EntityId id, bool new_value);
void Instrument_solo_set_wrapped(EntityId id, bool new_value);
void all_selectable_set_wrapped(bool new_value);

/// The same, and MIDI input follows the instrument. An instrument outside the group is refused.
void StageGroup_editing_instrument_set_wrapped(EntityId id, EntityId new_value);

/// Clamp to the MIDI keys. A lowest key above the highest, or the other way round, is refused.
void StageGroup_y_midi_note_begin_set_wrapped(EntityId id, int64_t new_value);
void StageGroup_y_midi_note_begin_set_wrapped_needs_commit(EntityId id, int64_t new_value);
void StageGroup_y_midi_note_end_set_wrapped(EntityId id, int64_t new_value);
void StageGroup_y_midi_note_end_set_wrapped_needs_commit(EntityId id, int64_t new_value);

/// Archiving removes the page's arrangement entries; unarchiving appends one and views it.
void Page_archived_set_wrapped(EntityId id, bool new_value);

/// Also move editing to the page and clear the selection. An id that names nothing is refused; 0 views
/// nothing.
void viewing_archived_page_set_wrapped(EntityId new_value);
void viewing_page_entry_set_wrapped(EntityId new_value);

/// The velocity tool is refused while no note is selected.
void mouse_tool_set_wrapped(WH_MouseToolType new_value);

} // namespace wh
