// What the stage needs to know of a whole row of notes without walking it on every frame: how far its notes
// reach in pitch, and how long the longest is. Worked out on first use, and again once the song has changed.
// Main thread.
#pragma once

#include "editing/arithmetic.hpp"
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

} // namespace wh
