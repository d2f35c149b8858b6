// Tempo and metre of a page: ticks to wall-clock time and back, and the bar and beat of a position.
//
// Time 0 is the page's tick 0, so its intro has negative times. These functions only read: any thread may
// call them while it holds the reader side of the gate.
#pragma once

#include "model/model.hpp"

#include <cstdint>

namespace wh {

constexpr int64_t default_ticks_per_beat = 192;
constexpr float default_bpm = 120.0f;

/// Of audio: FluidSynth's default, and the rate at which the project's stream and its click must run.
constexpr int32_t frames_per_second = 44100;

/// The song's `ticks_per_beat`, brought into [1, 2^31) so that it is safe to divide and multiply by.
int64_t usable_ticks_per_beat();

/// The tempo at which `bpm` plays: positive and finite. Zero, a negative value and NaN give `default_bpm`.
float usable_bpm(float bpm);

/// These three give 0 for a page that does not exist.
int64_t ticks_to_usec(EntityId page, int64_t ticks);
float usec_to_beats(EntityId page, int64_t usec);
int64_t usec_to_ticks(EntityId page, int64_t usec);

int64_t page_ticks_to_usec(const Page& page, int64_t ticks);

struct BarBeat {
    int64_t num = 0;       ///< beats in the bar, in [1, 2^31)
    int64_t denom = 0;     ///< only shown: a beat is `ticks_per_beat` long whatever it is
    int64_t bar_start = 0; ///< the bar line at or below the position
    int64_t bar_index = 0; ///< from 0 at position 0, counted through the page's changes of time signature
    int64_t beat = 0;      ///< from 0, within the bar

    bool operator==(const BarBeat&) const = default;
};

/// A time-signature change takes effect at the first bar line at or after its position.
BarBeat bar_beat_at(int64_t song_pos, EntityId page);

} // namespace wh
