// The parts of the vector, rectangle, transform and colour types that are not inline.

#include <godot_cpp/variant/variant.hpp>

#include <algorithm>

namespace godot {
namespace {

constexpr int coordinate_decimals = 6;
constexpr int channel_decimals = 4;
constexpr int channel_bits = 8;
constexpr uint32_t channel_max = 255;
// Red lies at sector 0, green at 2 and blue at 4, which on the circle is the same as -2.
constexpr float hue_sectors = 6;

String tuple_text(std::initializer_list<float> numbers, int decimals) {
    PackedStringArray texts;
    for (const float number : numbers) {
        texts.push_back(String::num(number, decimals));
    }
    return "(" + String(", ").join(texts) + ")";
}

/// The engine casts without a check; this is what its processors make of a number out of range.
int32_t truncate(float number) {
    // The bound is 2^31, which a float holds exactly: -2.7 gives -2 and 3e9 gives INT32_MIN. NaN
    // fails the comparison and gives INT32_MIN too.
    return std::abs(number) < -static_cast<float>(INT32_MIN) ? static_cast<int32_t>(number) : INT32_MIN;
}

// The largest channel less the smallest, so zero for every grey; (1, 0.5, 0.25) gives 0.75.
float chroma(const Color& color) {
    return color.get_v() - std::min({color.r, color.g, color.b});
}

} // namespace

Vector2::operator String() const {
    return tuple_text({x, y}, coordinate_decimals);
}

Vector2::operator Vector2i() const {
    return {truncate(x), truncate(y)};
}

Vector2i::operator String() const {
    return vformat("(%d, %d)", x, y);
}

Vector2i::operator Vector2() const {
    return {static_cast<real_t>(x), static_cast<real_t>(y)};
}

// Each rectangle must end beyond the other's start on both axes. Squares of side 2 at x = 0 and x
// = 2 meet at 2, which counts only with borders included. Sizes are taken to be non-negative.
bool Rect2::intersects(const Rect2& other, bool include_borders) const {
    const auto reaches = [include_borders](const Vector2& end, const Vector2& start) {
        return include_borders ? end.x >= start.x && end.y >= start.y : end.x > start.x && end.y > start.y;
    };
    return reaches(get_end(), other.position) && reaches(other.get_end(), position);
}

Rect2 Rect2::intersection(const Rect2& other) const {
    const Vector2 start = position.max(other.position);
    // Rectangles that merely touch give the empty Rect2, as borders are not included here.
    return intersects(other) ? Rect2(start, get_end().min(other.get_end()) - start) : Rect2();
}

Rect2 Rect2::merge(const Rect2& other) const {
    const Vector2 start = position.min(other.position);
    // The size runs from the nearest start to the farthest end: unit squares at (0, 0) and (3, 2)
    // merge into a size of (4, 3).
    return {start, get_end().max(other.get_end()) - start};
}

Rect2::operator String() const {
    return vformat("[P: %s, S: %s]", position, size);
}

// The second axis is the first turned by a further quarter: a rotation of 90 degrees gives about
// (0, 1) and (-1, 0).
Transform2D::Transform2D(real_t rotation, const Vector2& position)
    : columns{Vector2::from_angle(rotation), -Vector2::from_angle(rotation).orthogonal(), position} {}

// The result is the upright box around all four moved corners, so a turned rectangle grows: a unit
// square turned by 45 degrees gets sides of about 1.41. Starting from a moved corner keeps the
// origin out of the box.
Rect2 Transform2D::xform(const Rect2& rect) const {
    const Vector2 corner = xform(rect.position);
    const Vector2 across = columns[0] * rect.size.x;
    const Vector2 down = columns[1] * rect.size.y;
    return Rect2(corner, {}).expand(corner + across).expand(corner + down).expand(corner + across + down);
}

Transform2D Transform2D::affine_inverse() const {
    const real_t determinant = columns[0].cross(columns[1]);
    // A transform that flattens the plane has no inverse; it is reported and comes back unchanged.
    ERR_FAIL_COND_V(determinant == 0, *this);
    Transform2D inverse(Vector2(columns[1].y, -columns[0].y) / determinant,
                        Vector2(-columns[1].x, columns[0].x) / determinant, {});
    // The origin needs the inverted axes, so it is set last. A scale of 2 with origin (4, 6)
    // inverts to a scale of 0.5 with origin (-2, -3).
    inverse.set_origin(inverse.basis_xform(-get_origin()));
    return inverse;
}

// The right-hand transform acts first: its axes are only turned and scaled, while its origin is
// also moved.
Transform2D Transform2D::operator*(const Transform2D& first) const {
    return {basis_xform(first[0]), basis_xform(first[1]), xform(first[2])};
}

Transform2D::operator String() const {
    return vformat("[X: %s, Y: %s, O: %s]", columns[0], columns[1], columns[2]);
}

Color Color::from_hsv(float hue, float saturation, float value, float alpha) {
    // A channel is full within one sector of its own hue, and falls away over the next.
    const auto channel = [&](float own_sector) {
        // remainder measures the shorter way round the circle, at most 3 sectors. At full
        // saturation and value, hue 1/12 is sector 0.5: red is 0.5 away and gives 1, green 1.5
        // away gives 0.5, blue 2.5 away gives 0.
        const float distance = std::abs(std::remainder(hue * hue_sectors - own_sector, hue_sectors));
        return value * (1 - saturation * std::clamp(distance - 1, 0.0f, 1.0f));
    };
    return {channel(0), channel(hue_sectors / 3), channel(-hue_sectors / 3), alpha};
}

Color Color::hex(uint32_t rgba) {
    // Place 0 is the lowest byte, alpha, and place 3 the highest, red: 0xFF8000FF gives red 1,
    // green 128/255, blue 0 and alpha 1.
    const auto channel = [rgba](int place) {
        return static_cast<float>(rgba >> (place * channel_bits) & channel_max) / channel_max;
    };
    return {channel(3), channel(2), channel(1), channel(0)};
}

uint32_t Color::to_rgba32() const {
    uint32_t rgba = 0;
    for (const float channel : {r, g, b, a}) {
        // Red goes in first and is pushed up to the top byte by the three that follow. Rounding
        // takes 0.5, which is 127.5, to 128.
        rgba = rgba << channel_bits | static_cast<uint8_t>(std::lround(channel * channel_max));
    }
    return rgba;
}

float Color::get_h() const {
    const float range = chroma(*this);
    // A grey has no hue, and its zero range would be divided by below.
    if (range == 0) {
        return 0;
    }
    const float sector = r == get_v()   ? (g - b) / range
                         : g == get_v() ? hue_sectors / 3 + (b - r) / range
                                        : (r - g) / range - hue_sectors / 3;
    // Hues just below red come out negative and are wrapped: (1, 0, 0.5) gives sector -0.5 and so
    // a hue of about 0.917.
    return Math::fposmod(sector / hue_sectors, 1.0f);
}

float Color::get_s() const {
    // Black would divide by zero, so its saturation is set to 0.
    return get_v() == 0 ? 0 : chroma(*this) / get_v();
}

float Color::get_v() const {
    return std::max({r, g, b});
}

bool Color::is_equal_approx(const Color& other) const {
    return Vector2(r, g).is_equal_approx({other.r, other.g}) &&
           Vector2(b, a).is_equal_approx({other.b, other.a});
}

Color::operator String() const {
    return tuple_text({r, g, b, a}, channel_decimals);
}

} // namespace godot
