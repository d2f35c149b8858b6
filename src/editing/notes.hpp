// Operations over many notes at once. Main thread only.
#pragma once

#include <cstdint>

namespace wh {

/// Moves the note starts and ends of the editing page that lie on a swung point to where `amount` puts that
/// point. Opens no undo group; with `needs_commit` the moves are pending.
void apply_swing_to_notes(float amount, bool needs_commit);

/// Makes the notes recorded from MIDI input part of their rows, as one undo step.
void commit_recording_notes();

/// One undo step.
void quantize_selected_notes();

/// One undo step. Pitches may leave the MIDI range.
void transpose_selected_notes(int64_t semitones);

/// The earliest note start, and at most 0, with all pages laid end to end in table order. The arrangement
/// plays no part: for the first event that sounds, ask an `InstrumentEventCursor`.
int32_t earliest_note_pos();

} // namespace wh
