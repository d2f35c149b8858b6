// A point or size in whole pixels.
#pragma once

#include <godot_cpp/core/defs.hpp>

namespace godot {

class String;
struct Vector2;

struct Vector2i {
    // As in Vector2, both names share one number.
    union {
        int32_t x = 0;
        int32_t width;
    };
    union {
        int32_t y = 0;
        int32_t height;
    };

    Vector2i() {}
    Vector2i(int32_t new_x, int32_t new_y) : x(new_x), y(new_y) {}

    // The arithmetic is plain int32_t: results have to stay within its range, as signed overflow
    // is undefined.
    Vector2i operator+(const Vector2i& other) const { return {x + other.x, y + other.y}; }
    Vector2i operator-(const Vector2i& other) const { return {x - other.x, y - other.y}; }
    Vector2i operator*(const int32_t& factor) const { return {x * factor, y * factor}; }
    // Rounds towards zero, so (-3, 3) / 2 is (-1, 1). The divisor must not be 0.
    Vector2i operator/(const int32_t& divisor) const { return {x / divisor, y / divisor}; }
    bool operator==(const Vector2i& other) const { return x == other.x && y == other.y; }

    operator String() const;
    operator Vector2() const;
};

using Size2i = Vector2i;
using Point2i = Vector2i;

} // namespace godot
