// A point or size in the plane. As in the engine's binding, the constructors are not constexpr.
#pragma once

#include <godot_cpp/core/math.hpp>

namespace godot {

// Declarations are enough for the conversion operators below. Vector2i declares this type in the
// same way, so neither header has to include the other.
class String;
struct Vector2i;

struct Vector2 {
    // Two names for one number: writing width changes x, and likewise height and y below.
    union {
        real_t x = 0;
        real_t width;
    };
    union {
        real_t y = 0;
        real_t height;
    };

    Vector2() {}
    Vector2(real_t new_x, real_t new_y) : x(new_x), y(new_y) {}

    // Any axis but 0 gives y; there is no range check.
    real_t& operator[](int axis) { return axis == 0 ? x : y; }
    const real_t& operator[](int axis) const { return axis == 0 ? x : y; }

    Vector2 operator+(const Vector2& other) const { return {x + other.x, y + other.y}; }
    Vector2 operator-(const Vector2& other) const { return {x - other.x, y - other.y}; }
    Vector2 operator*(const Vector2& other) const { return {x * other.x, y * other.y}; }
    // Works by component. A zero component in the divisor gives infinity or NaN, as usual for
    // floating point.
    Vector2 operator/(const Vector2& other) const { return {x / other.x, y / other.y}; }
    Vector2 operator*(const real_t& factor) const { return {x * factor, y * factor}; }
    Vector2 operator/(const real_t& divisor) const { return {x / divisor, y / divisor}; }
    Vector2 operator-() const { return {-x, -y}; }
    void operator+=(const Vector2& other) { *this = *this + other; }
    void operator-=(const Vector2& other) { *this = *this - other; }
    void operator*=(const Vector2& other) { *this = *this * other; }
    void operator/=(const Vector2& other) { *this = *this / other; }
    // The factor may be a component of this vector. The product is finished before it is assigned,
    // so (2, 3) *= x gives (4, 6), with the old x used for both.
    void operator*=(const real_t& factor) { *this = *this * factor; }
    void operator/=(const real_t& divisor) { *this = *this / divisor; }
    // Exact, and written out because a defaulted comparison would be deleted for a type with
    // anonymous unions. The defaulted one of Rect2 depends on it.
    bool operator==(const Vector2& other) const { return x == other.x && y == other.y; }

    real_t dot(const Vector2& other) const { return x * other.x + y * other.y; }
    // Positive when `other` lies on the side towards which +x turns to +y: (1, 0) with (0, 1)
    // gives 1. Swapping the two changes the sign.
    real_t cross(const Vector2& other) const { return x * other.y - y * other.x; }
    real_t length_squared() const { return dot(*this); }
    real_t length() const { return std::sqrt(length_squared()); }
    // Avoids the square root, so compare the result with a squared distance.
    real_t distance_squared_to(const Vector2& to) const { return (to - *this).length_squared(); }
    static Vector2 from_angle(real_t angle) { return {std::cos(angle), std::sin(angle)}; }

    /// The zero vector stays as it is.
    Vector2 normalized() const { return length_squared() == 0 ? *this : *this / length(); }
    // A quarter turn that keeps the length: (1, 0) becomes (0, -1).
    Vector2 orthogonal() const { return {y, -x}; }
    // The weight is not clamped; 1.5 goes past `to` by half the distance.
    Vector2 lerp(const Vector2& to, real_t weight) const { return *this + (to - *this) * weight; }
    Vector2 abs() const { return {std::abs(x), std::abs(y)}; }
    // Chosen by component, so the result may be neither input: (1, 5) and (3, 2) give (1, 2).
    // max() works alike.
    Vector2 min(const Vector2& other) const { return {x < other.x ? x : other.x, y < other.y ? y : other.y}; }
    Vector2 max(const Vector2& other) const { return {x > other.x ? x : other.x, y > other.y ? y : other.y}; }

    bool is_equal_approx(const Vector2& other) const {
        return Math::is_equal_approx(x, other.x) && Math::is_equal_approx(y, other.y);
    }

    operator String() const;
    operator Vector2i() const;
};

inline Vector2 operator*(real_t factor, const Vector2& vector) {
    return vector * factor;
}

using Size2 = Vector2;
using Point2 = Vector2;

} // namespace godot
