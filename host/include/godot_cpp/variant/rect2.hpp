// An axis-aligned rectangle. It holds its top and left edges but not the other two.
#pragma once

#include <godot_cpp/variant/vector2.hpp>

namespace godot {

struct Rect2 {
    Point2 position;
    Size2 size;

    Rect2() {}
    Rect2(real_t x, real_t y, real_t width, real_t height) : position(x, y), size(width, height) {}
    Rect2(const Point2& new_position, const Size2& new_size) : position(new_position), size(new_size) {}

    Vector2 get_end() const { return position + size; }
    Vector2 get_center() const { return position + size / 2; }
    bool has_area() const { return size.x > 0 && size.y > 0; }
    bool operator==(const Rect2& other) const = default;

    bool has_point(const Point2& point) const {
        return point.x >= position.x && point.y >= position.y && point.x < get_end().x &&
               point.y < get_end().y;
    }
    bool intersects(const Rect2& other, bool include_borders = false) const;
    /// The empty rectangle at the origin if the two do not overlap.
    Rect2 intersection(const Rect2& other) const;
    Rect2 merge(const Rect2& other) const;
    Rect2 expand(const Vector2& point) const { return merge({point, {}}); }
    Rect2 abs() const { return {position + size.min({}), size.abs()}; }

    operator String() const;
};

} // namespace godot
