// An axis-aligned rectangle in whole pixels.
#pragma once

#include <godot_cpp/variant/vector2i.hpp>

namespace godot {

struct Rect2i {
    Point2i position;
    Size2i size;

    Rect2i() {}
    Rect2i(int x, int y, int width, int height) : position(x, y), size(width, height) {}
    Rect2i(const Point2i& new_position, const Size2i& new_size) : position(new_position), size(new_size) {}

    // Compares position and size as stored, so two rectangles of zero size at different positions
    // are not equal.
    bool operator==(const Rect2i& other) const = default;
};

} // namespace godot
