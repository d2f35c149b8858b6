// The shape of the pitch-guide wheel, which its editor and its drawing share. It has a sector for each pitch
// class, clockwise from C at the top, across two rings: the outer picks the root, the inner the scale.
#pragma once

#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <cstdint>

namespace wh {

struct WheelRing {
    float inset; ///< Of its outer edge, from the wheel's.
    float thickness;
};

constexpr WheelRing root_ring{0, 50};
constexpr WheelRing scale_ring{54, 40};

struct Wheel {
    godot::Vector2 center;
    float radius;

    /// As wide as the rectangle, whatever its height.
    explicit Wheel(const godot::Rect2& rect)
        : center(rect.position + rect.size / 2), radius(rect.size.x / 2) {}

    float outer_radius(WheelRing ring) const { return radius - ring.inset; }
    float inner_radius(WheelRing ring) const { return outer_radius(ring) - ring.thickness; }
    bool is_on(WheelRing ring, godot::Vector2 point) const;
    int32_t pitch_class_towards(godot::Vector2 point) const;
};

bool pitch_guide_wheel_hit_test(godot::Vector2 point, godot::Rect2 rect);

/// How the tooltips name the interval of so many semitones, 0 to 11. UTF-8.
const char* interval_name(int32_t semitones);

} // namespace wh
