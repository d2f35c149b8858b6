// A colour with straight alpha; each channel normally runs from 0 to 1.
#pragma once

#include <godot_cpp/core/math.hpp>

namespace godot {

class String;

struct Color {
    float r = 0;
    float g = 0;
    float b = 0;
    float a = 1;

    Color() {}
    Color(float red, float green, float blue) : r(red), g(green), b(blue) {}
    Color(float red, float green, float blue, float alpha) : r(red), g(green), b(blue), a(alpha) {}
    // Takes only the three colour channels from the first argument. Its alpha is replaced by the
    // second, not multiplied with it.
    Color(const Color& color, float alpha) : r(color.r), g(color.g), b(color.b), a(alpha) {}

    static Color from_hsv(float hue, float saturation, float value, float alpha = 1.0f);
    /// From 0xRRGGBBAA.
    static Color hex(uint32_t rgba);
    uint32_t to_rgba32() const;
    float get_h() const;
    float get_s() const;
    float get_v() const;

    // The weight is not clamped, so values outside 0 to 1 extrapolate. Alpha is blended like the
    // rest: from 0.2 to 0.6 at weight 0.25 gives 0.2 + 0.4 * 0.25 = 0.3.
    Color lerp(const Color& to, float weight) const { return *this + (to - *this) * weight; }
    bool is_equal_approx(const Color& other) const;

    // No operator here clamps, and alpha takes part in each: two opaque colours add up to an alpha
    // of 2.
    Color operator+(const Color& other) const { return {r + other.r, g + other.g, b + other.b, a + other.a}; }
    Color operator-(const Color& other) const { return {r - other.r, g - other.g, b - other.b, a - other.a}; }
    Color operator*(const Color& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    // Scales alpha as well, so half of an opaque colour is also half transparent.
    Color operator*(float factor) const { return {r * factor, g * factor, b * factor, a * factor}; }
    void operator*=(const Color& other) { *this = *this * other; }
    void operator*=(float factor) { *this = *this * factor; }
    bool operator==(const Color& other) const = default;

    operator String() const;
};

inline Color operator*(float factor, const Color& color) {
    return color * factor;
}

} // namespace godot
