// An affine map of the plane: the images of the two axes, then the origin.
#pragma once

#include <godot_cpp/variant/rect2.hpp>

namespace godot {

struct Transform2D {
    Vector2 columns[3] = {{1, 0}, {0, 1}, {0, 0}};

    Transform2D() {}
    Transform2D(const Vector2& x, const Vector2& y, const Vector2& origin) : columns{x, y, origin} {}
    Transform2D(real_t xx, real_t xy, real_t yx, real_t yy, real_t ox, real_t oy)
        : columns{{xx, xy}, {yx, yy}, {ox, oy}} {}
    Transform2D(real_t rotation, const Vector2& position);

    Vector2& operator[](int column) { return columns[column]; }
    const Vector2& operator[](int column) const { return columns[column]; }
    const Vector2& get_origin() const { return columns[2]; }
    void set_origin(const Vector2& origin) { columns[2] = origin; }

    Vector2 basis_xform(const Vector2& vector) const { return columns[0] * vector.x + columns[1] * vector.y; }
    Vector2 xform(const Vector2& point) const { return basis_xform(point) + columns[2]; }
    /// The bounding box of the rectangle's image.
    Rect2 xform(const Rect2& rect) const;

    /// These three act after this map, in the parent's space.
    Transform2D translated(const Vector2& offset) const {
        return {columns[0], columns[1], columns[2] + offset};
    }
    Transform2D rotated(real_t angle) const { return Transform2D(angle, {}) * *this; }
    Transform2D scaled(const Size2& scale) const {
        return {columns[0] * scale, columns[1] * scale, columns[2] * scale};
    }
    Transform2D affine_inverse() const;

    Transform2D operator*(const Transform2D& first) const;
    bool operator==(const Transform2D& other) const = default;

    operator String() const;
};

} // namespace godot
