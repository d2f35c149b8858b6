// What the stage needs to know of a whole row of notes without walking it on every frame: how far its notes
// reach in pitch, and how long the longest is. Worked out on first use and kept up to date as notes are
// edited: the row's first edit counts its notes of each pitch and each length once, and every edit after
// moves those counts, from which the bounds are read. Main thread.
#pragma once

#include "editing/arithmetic.hpp"
#include "model/edit_record.hpp"
#include "model/model.hpp"

namespace wh {

/// Inside out while the row holds no note.
struct NoteRowBounds {
    int64_t low_pitch = highest_int64;
    int64_t high_pitch = lowest_int64;
    int64_t longest = 0; ///< ticks
};

/// Of the row's `notes`, not of those being recorded. Good until the next edit.
const NoteRowBounds& note_row_bounds(const InstrumentContents& row);

/// Brings the bounds known so far up to date with an edit that has just been written, so that only a change
/// of the song that is not told here, before the edit or after it, makes every row be worked out again.
void note_row_bounds_notice_edit(const EditRecord& edit);

/// For a song that has replaced the last one without edits: its rows may stand where the old ones stood.
void note_row_bounds_forget();

} // namespace wh
