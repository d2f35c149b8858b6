#include "editing/snap_grid.hpp"

#include "editing/arithmetic.hpp"
#include "editing/musical_time.hpp"

namespace wh {
namespace {

constexpr int64_t beats_per_whole_note = 4;

/// The width of a cell before swing.
int64_t snap_unit_ticks() {
    const Grid& grid = model_state().grid;
    // Three triplets take the time of two notes.
    return note_value_ticks(grid.triplet_on ? saturating_mul(grid.snap_denom, 3) / 2 : grid.snap_denom.get());
}

struct Cell {
    int64_t index = 0;
    int64_t ticks_past = 0; ///< from the cell's start to the position it was found for
    int64_t width = 0;
};

/// The grid in force. It is made of pairs of cells, of which swing widens the first and narrows the second.
class SnapGrid {
public:
    SnapGrid() : unit_(snap_unit_ticks()) {
        const Grid& grid = model_state().grid;
        swung_ = grid.swing_on && !grid.triplet_on && grid.swing_for_denom == grid.snap_denom;
        swing_ = swung_ ? swing_offset(unit_, grid.swing_amount) : 0;
    }

    int64_t unit() const { return unit_; }
    bool swung() const { return swung_; }

    int64_t point(int64_t index) const {
        return saturating_add(saturating_mul(index, unit_), index % 2 != 0 ? swing_ : 0);
    }

    Cell cell_at(int64_t song_pos) const {
        const int64_t first_index = 2 * floor_div(song_pos, 2 * unit_);
        const int64_t into_pair = floor_mod(song_pos, 2 * unit_);
        const int64_t first_width = unit_ + swing_;
        if (into_pair < first_width) {
            return {first_index, into_pair, first_width};
        }
        return {first_index + 1, into_pair - first_width, unit_ - swing_};
    }

    /// As `cell_at`, but a multiple of the unit stands for the point that swing moved away from it.
    Cell cell_at_or_unswung(int64_t song_pos) const {
        return song_pos % unit_ == 0 ? Cell{song_pos / unit_, 0, unit_} : cell_at(song_pos);
    }

    int64_t start_or_end(const Cell& cell, bool end) const {
        return point(saturating_add(cell.index, end ? 1 : 0));
    }

    /// The point `n` steps from the one at or below `song_pos`.
    int64_t step(int64_t song_pos, int64_t n) const {
        return point(saturating_add(cell_at(song_pos).index, n));
    }

private:
    int64_t unit_;
    int64_t swing_;
    bool swung_;
};

} // namespace

int64_t note_value_ticks(int64_t denom) {
    const int64_t whole_note = usable_ticks_per_beat() * beats_per_whole_note;
    return whole_note / std::clamp<int64_t>(denom, 1, whole_note);
}

int64_t swing_offset(int64_t unit, float amount) {
    return std::clamp(saturating_round(static_cast<float>(unit) * amount * 0.5f), 1 - unit, unit - 1);
}

int64_t whc_snap_song_pos_down(int64_t song_pos, bool lenient) {
    const SnapGrid grid;
    const Cell cell = grid.cell_at(song_pos);
    return grid.start_or_end(cell, lenient && cell.ticks_past >= cell.width - cell.width / 4);
}

int64_t whc_snap_song_pos_nearest(int64_t song_pos) {
    const SnapGrid grid;
    const Cell cell = grid.cell_at(song_pos);
    // The middle tick of a cell of odd width goes up, except in the narrowed cell of a swung pair.
    const bool narrowed = grid.swung() && cell.index % 2 != 0;
    const int64_t middle = narrowed ? cell.width - cell.width / 2 : cell.width / 2;
    return cell.ticks_past == 0 ? song_pos : grid.start_or_end(cell, cell.ticks_past >= middle);
}

int64_t whc_snap_unit_to_song_pos(int32_t unit) {
    return SnapGrid().point(unit);
}

int64_t whc_snap_units_delta(int32_t n, int64_t song_pos) {
    const int64_t index = int64_t{whc_song_pos_to_snap_unit_assume_snapped(song_pos)} + n;
    return saturating_sub(SnapGrid().point(index), song_pos);
}

bool whc_song_pos_is_snapped(int64_t song_pos) {
    return SnapGrid().cell_at(song_pos).ticks_past == 0;
}

SnapUnitPos whc_song_pos_to_snap_unit(int64_t song_pos) {
    const Cell cell = SnapGrid().cell_at_or_unswung(song_pos);
    return {saturating_cast<int32_t>(cell.index), cell.ticks_past};
}

int32_t whc_song_pos_to_snap_unit_assume_snapped(int64_t song_pos) {
    const SnapUnitPos found = whc_song_pos_to_snap_unit(song_pos);
    if (found.ticks_past == 0) {
        return found.unit;
    }
    if (!SnapGrid().swung()) {
        report_error("whc_song_pos_to_snap_unit_assume_snapped: song_pos % linear_snap_unit_width != 0");
        return 0;
    }
    report_error("whc_song_pos_to_snap_unit_assume_snapped: swing grid");
    return found.unit | 1;
}

SongSpan move_by_snap_units(int64_t song_pos, int64_t length, int32_t n) {
    const SnapGrid grid;
    SongSpan moved{saturating_add(song_pos, saturating_mul(n, grid.unit())), length};
    if (!grid.swung()) {
        return moved;
    }
    if (whc_song_pos_is_snapped(song_pos)) {
        moved.song_pos = grid.step(song_pos, n);
    }
    if (const int64_t end = saturating_add(song_pos, length); whc_song_pos_is_snapped(end)) {
        moved.length = saturating_sub(grid.step(end, n), moved.song_pos);
    }
    return moved;
}

SongSpan quantize_span(int64_t song_pos, int64_t length) {
    const int64_t start = whc_snap_song_pos_nearest(song_pos);
    const int64_t end = whc_snap_song_pos_nearest(saturating_add(start, length));
    return {start, saturating_sub(std::max(end, SnapGrid().step(start, 1)), start)};
}

} // namespace wh
