/*
 * Words ranges and refusals for messages: each `describe_refusal` turns the value into text and
 * joins it to what `describe` says of the range.
 */
#include "model/limits.hpp"

#include <cstdio>
#include <limits>

namespace wh::limits {
namespace {

std::string real_text(double value) {
    char text[32];
    // `%g` keeps six significant digits, so 1e6 reads "1e+06" and any double fits the buffer.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string outside(const std::string& value, const std::string& range) {
    return value + " is outside " + range;
}

} // namespace

std::string describe(const Whole& range) {
    // The type's own ends are no bound that anyone can type, and read as words.
    if (range.high == std::numeric_limits<int64_t>::max()) {
        return "the numbers from " + std::to_string(range.low) + " up";
    }
    return std::to_string(range.low) + " to " + std::to_string(range.high);
}

std::string describe(const Real& range) {
    // A float's `min()` is its smallest positive normal value, not its most negative, so `bpm`
    // lands here.
    if (range.low == std::numeric_limits<float>::min() && range.high == std::numeric_limits<float>::max()) {
        return "the numbers above 0";
    }
    return real_text(range.low) + " to " + real_text(range.high);
}

std::string describe_refusal(const Whole& range, int64_t value) {
    return outside(std::to_string(value), describe(range));
}

std::string describe_refusal(const Real& range, double value) {
    return outside(real_text(value), describe(range));
}

// Shows both parts even if one alone is outside: "(0.5, 2) is outside 0 to 1".
std::string describe_refusal(const Real& range, Vec2 value) {
    return outside("(" + real_text(value.x) + ", " + real_text(value.y) + ")", describe(range));
}

} // namespace wh::limits
