// Operations over many notes at once. Main thread only.
#pragma once

#include "editing/arithmetic.hpp"

#include <algorithm>
#include <cstdint>

namespace wh {

/// The lowest and the highest pitch of a set of notes; inside out while it holds none.
struct PitchRange {
    int64_t lowest = highest_int64;
    int64_t highest = lowest_int64;

    void take_in(int64_t pitch) {
        lowest = std::min(lowest, pitch);
        highest = std::max(highest, pitch);
    }
};

/// As much of a move by `semitones` as keeps every pitch of `pitches` on the keyboard, so that a chord keeps
/// its shape at the edge. A pitch that is off the keyboard already may come back, but goes no further out.
int64_t transposition_within_keys(int64_t semitones, const PitchRange& pitches);

/// Moves the note starts and ends of the editing page that lie on a swung point to where `amount` puts that
/// point. Opens no undo group; with `needs_commit` the moves are pending.
void apply_swing_to_notes(float amount, bool needs_commit);

/// Makes the notes recorded from MIDI input part of their rows, as one undo step.
void commit_recording_notes();

/// One undo step.
void quantize_selected_notes();

/// One undo step. The move stops where the first selected note would leave the keyboard.
void transpose_selected_notes(int64_t semitones);

/// The earliest note start, and at most 0, with all pages laid end to end in table order. The arrangement
/// plays no part: for the first event that sounds, ask an `InstrumentEventCursor`.
int32_t earliest_note_pos();

} // namespace wh
