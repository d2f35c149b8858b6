#include "model/limits.hpp"

#include <cstdio>

namespace wh::limits {
namespace {

std::string real_text(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string outside(const std::string& value, const std::string& low, const std::string& high) {
    return value + " is outside " + low + " to " + high;
}

} // namespace

std::string describe_refusal(const Whole& range, int64_t value) {
    return outside(std::to_string(value), std::to_string(range.low), std::to_string(range.high));
}

std::string describe_refusal(const Real& range, double value) {
    return outside(real_text(value), real_text(range.low), real_text(range.high));
}

std::string describe_refusal(const Real& range, Vec2 value) {
    const std::string pair = "(" + real_text(value.x) + ", " + real_text(value.y) + ")";
    return outside(pair, real_text(range.low), real_text(range.high));
}

} // namespace wh::limits
