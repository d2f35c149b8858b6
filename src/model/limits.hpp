// The numbers that a song may hold. A song file's reader brings whatever lies outside them back inside, and
// the accessors refuse it, so that a script cannot set what the next open would change. The ranges take in
// whatever the editor's own tools produce, so reading changes only what is damaged.
#pragma once

#include "model/records.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>

namespace wh::limits {

/// A whole number outside its range becomes the nearer end.
struct Whole {
    int64_t low = std::numeric_limits<int64_t>::min();
    int64_t high = std::numeric_limits<int64_t>::max();

    constexpr int64_t admit(int64_t value) const { return std::clamp(value, low, high); }
    constexpr bool contains(int64_t value) const { return value >= low && value <= high; }
};

/// A real number outside its range, or NaN, gives way to a fallback: the nearer end would be deafening as a
/// gain and a standstill as a tempo.
struct Real {
    double low = 0;
    double high = 0;

    bool contains(double value) const { return value >= low && value <= high; }
    bool contains(Vec2 pair) const { return contains(pair.x) && contains(pair.y); }
};

/// What a field without a range is held to.
struct Any {};

constexpr int64_t highest_int32 = std::numeric_limits<int32_t>::max();

constexpr Whole position{-highest_int32, highest_int32};
constexpr Whole length{0, highest_int32};
constexpr Whole count{1, highest_int32};
constexpr Whole time_signature{1,
                               std::numeric_limits<int64_t>::max()}; ///< Any positive number can be typed in.
constexpr Whole pitch{-0x8000, 0x7FFF}; ///< A note off the keyboard is kept, and can be moved back.
constexpr Whole key{0, midi_key_count - 1};
constexpr Whole midi_value{0, highest_midi_value};
constexpr Whole channel{0, last_midi_channel};
constexpr Whole bank{0, 0xFFFF};                    ///< A soundfont's bank numbers have 16 bits.
constexpr Whole controller{-2, highest_midi_value}; ///< -1 is the pitch wheel, -2 pressure.
constexpr Whole row{-farthest_group_row, farthest_group_row};
constexpr Whole mouse_tool{WH_MouseToolType_Draw, WH_MouseToolType_PageSplit};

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

/// The range of the field `member`, such as `&Note::pitch`: `Any` unless field_ranges.def gives one.
template <auto member>
struct Of {
    static constexpr Any range{};
};

#define WH_RANGE(Owner, field, range_name)                                                                   \
    template <>                                                                                              \
    struct Of<&Owner::field> {                                                                               \
        static constexpr auto range = range_name;                                                            \
    };
#include "model/field_ranges.def"

template <auto member>
constexpr auto of = Of<member>::range;

/// "0 to 127", or "the numbers from 1 up" where the range runs to the type's end.
std::string describe(const Whole& range);
std::string describe(const Real& range);

/// "300 is outside 0 to 127", for a value that `range` does not hold.
std::string describe_refusal(const Whole& range, int64_t value);
std::string describe_refusal(const Real& range, double value);
std::string describe_refusal(const Real& range, Vec2 value);

/// Why the range does not hold the value, or nothing if it does. Unsigned fields and enumerations are read as
/// signed numbers, as a file stores them.
template <class Range, class T>
std::string refusal(const Range& range, const T& value) {
    if constexpr (std::is_same_v<Range, Any>) {
        return {};
    } else if constexpr (std::is_same_v<Range, Real>) {
        return range.contains(value) ? std::string() : describe_refusal(range, value);
    } else {
        const auto number = static_cast<int64_t>(value);
        return range.contains(number) ? std::string() : describe_refusal(range, number);
    }
}

} // namespace wh::limits
