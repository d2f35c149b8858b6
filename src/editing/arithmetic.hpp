// Integer arithmetic that is defined for every input. A file or a script can put any number into the song,
// so sums of ticks and conversions from floats stop at the ends of their type instead of overflowing.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

namespace wh {

constexpr int64_t lowest_int64 = std::numeric_limits<int64_t>::min();
constexpr int64_t highest_int64 = std::numeric_limits<int64_t>::max();

constexpr int64_t saturating_add(int64_t a, int64_t b) {
    return b >= 0 ? std::min(a, highest_int64 - b) + b : std::max(a, lowest_int64 - b) + b;
}

constexpr int64_t saturating_sub(int64_t a, int64_t b) {
    return b >= 0 ? std::max(a, lowest_int64 + b) - b : std::min(a, highest_int64 + b) - b;
}

constexpr int64_t saturating_mul(int64_t a, int64_t b) {
    if (a == 0 || b == 0 || (std::in_range<int32_t>(a) && std::in_range<int32_t>(b))) {
        return a * b;
    }
    if ((a < 0) != (b < 0)) {
        return std::min(a, b) < lowest_int64 / std::max(a, b) ? lowest_int64 : a * b;
    }
    const bool overflows = a > 0 ? a > highest_int64 / b : a < highest_int64 / b;
    return overflows ? highest_int64 : a * b;
}

/// The value of `To` that is nearest to `value`.
template <std::integral To, std::integral From>
constexpr To saturating_cast(From value) {
    if (std::in_range<To>(value)) {
        return static_cast<To>(value);
    }
    return value > 0 ? std::numeric_limits<To>::max() : std::numeric_limits<To>::min();
}

/// Truncates towards zero, as a cast does. NaN gives 0.
template <std::integral To, std::floating_point From>
To saturating_cast(From value) {
    if (value >= static_cast<From>(std::numeric_limits<To>::max())) {
        return std::numeric_limits<To>::max();
    }
    if (value <= static_cast<From>(std::numeric_limits<To>::min())) {
        return std::numeric_limits<To>::min();
    }
    return std::isnan(value) ? To{} : static_cast<To>(value);
}

/// Halves go away from zero.
template <std::integral To = int64_t>
To saturating_round(std::floating_point auto value) {
    return saturating_cast<To>(std::round(value));
}

template <std::integral To = int64_t>
To saturating_floor(std::floating_point auto value) {
    return saturating_cast<To>(std::floor(value));
}

/// Rounds towards minus infinity. `divisor` must be positive.
constexpr int64_t floor_div(int64_t value, int64_t divisor) {
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

/// In [0, divisor), also for a negative `value`. `divisor` must be positive.
constexpr int64_t floor_mod(int64_t value, int64_t divisor) {
    const int64_t remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

} // namespace wh
