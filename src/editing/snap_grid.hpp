// The snap grid, with triplets and swing. Positions and lengths are in ticks.
//
// Every call reads the current Grid settings but ignores `snap_on`, which is the caller's to test. Whatever
// the settings hold, a cell is at least one tick wide and results stop at the ends of their type.
#pragma once

#include <cstdint>

namespace wh {

struct SnapUnitPos {
    int32_t unit = 0;       ///< a grid index: 0 is the point at tick 0
    int64_t ticks_past = 0; ///< from that grid point to the position

    bool operator==(const SnapUnitPos&) const = default;
};

struct SongSpan {
    int64_t song_pos = 0;
    int64_t length = 0;

    bool operator==(const SongSpan&) const = default;
};

/// The length of a 1/`denom` note.
int64_t note_value_ticks(int64_t denom);

/// How far swing delays every second point of a grid of `unit` ticks. Its magnitude is below `unit`.
int64_t swing_offset(int64_t unit, float amount);

/// The grid point at or below `song_pos`. When `lenient`, the last quarter of a cell goes to the cell's end.
int64_t whc_snap_song_pos_down(int64_t song_pos, bool lenient);

/// Halfway goes to the later point.
int64_t whc_snap_song_pos_nearest(int64_t song_pos);

int64_t whc_snap_unit_to_song_pos(int32_t unit);

/// The distance from `song_pos`, which is on the grid, to the point `n` steps further on.
int64_t whc_snap_units_delta(int32_t n, int64_t song_pos);

bool whc_song_pos_is_snapped(int64_t song_pos);

/// The place that a swung point has without swing counts as that point.
SnapUnitPos whc_song_pos_to_snap_unit(int64_t song_pos);

/// Reports a position that is off the grid.
int32_t whc_song_pos_to_snap_unit_assume_snapped(int64_t song_pos);

/// Moves a span by `n` steps. Under swing, an end that is on the grid stays on it.
SongSpan move_by_snap_units(int64_t song_pos, int64_t length, int32_t n);

/// The span with both ends on their nearest grid points, at least one cell apart.
SongSpan quantize_span(int64_t song_pos, int64_t length);

} // namespace wh
