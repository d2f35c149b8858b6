// The numbers that a file may put into a song. The ranges take in whatever the editor's own tools produce,
// so they change only what is damaged, or what a script has set out of all proportion.
#pragma once

#include "editing/editing.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace wh::limits {

/// A whole number outside its range becomes the nearer end.
struct Whole {
    int64_t low = lowest_int64;
    int64_t high = highest_int64;

    int64_t admit(int64_t value) const { return std::clamp(value, low, high); }
};

/// A real number outside its range, or NaN, gives way to a fallback: the nearer end would be deafening as a
/// gain and a standstill as a tempo.
struct Real {
    double low = 0;
    double high = 0;

    bool contains(double value) const { return value >= low && value <= high; }
};

constexpr int64_t highest_int32 = std::numeric_limits<int32_t>::max();

constexpr Whole position{-highest_int32, highest_int32};
constexpr Whole length{0, highest_int32};
constexpr Whole count{1, highest_int32};
constexpr Whole time_signature{1, highest_int64}; ///< Any positive number can be typed in.
constexpr Whole pitch{-0x8000, 0x7FFF};           ///< A script can put a note off the keyboard.
constexpr Whole key{0, midi_key_count - 1};
constexpr Whole midi_value{0, highest_midi_value};
constexpr Whole channel{0, last_midi_channel};
constexpr Whole bank{0, 0xFFFF};                    ///< A soundfont's bank numbers have 16 bits.
constexpr Whole controller{-2, highest_midi_value}; ///< -1 is the pitch wheel, -2 pressure.
constexpr Whole row{-farthest_group_row, farthest_group_row};

/// A song has a contents row for each instrument and each controller lane on each page, which it builds as it
/// loads, however few bytes the file spends on them. A song of 1,000 instruments on 1,000 pages still opens.
constexpr int64_t contents_rows = 1 << 20;

constexpr Real bpm{std::numeric_limits<float>::min(), std::numeric_limits<float>::max()};
constexpr Real fraction{0, 1};
constexpr Real gain{0, 16};
constexpr Real delay_seconds{0, 10};
constexpr Real zoom{-100, 100}; ///< Fitting a long song into the view goes beyond the wheel's range.
constexpr Real offset{-1e12, 1e12};
constexpr Real size{0, 1e6};

} // namespace wh::limits
