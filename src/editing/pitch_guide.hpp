// The pitch-guide value: a scale and its root, packed into one integer that songs store as it is.
//
//   bit 0         the guide is on
//   bits 5 to 16  the scale, one bit per pitch class from C up
//   bit 17        a root is chosen
//   bits 18 to 21 the root's pitch class
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>

namespace wh {

constexpr int32_t pitch_class_count = 12;

/// UTF-8.
constexpr std::array<const char*, pitch_class_count> pitch_class_names = {
    "C", "C♯/D♭", "D", "D♯/E♭", "E", "F", "F♯/G♭", "G", "G♯/A♭", "A", "A♯/B♭", "B"};

/// In [0, 11], also for a negative pitch, so it can always index a table.
constexpr int32_t pitch_class_of(int64_t pitch) {
    return static_cast<int32_t>((pitch % pitch_class_count + pitch_class_count) % pitch_class_count);
}

namespace pitch_guide_bits {

constexpr int64_t on = 1;
constexpr int scale_shift = 5;
constexpr int64_t scale = int64_t{0xfff} << scale_shift;
constexpr int64_t has_root = int64_t{1} << 17;
constexpr int root_shift = 18;
constexpr int64_t root = int64_t{0xf} << root_shift;

constexpr int64_t scale_note(int64_t pitch) {
    return int64_t{1} << (scale_shift + pitch_class_of(pitch));
}

} // namespace pitch_guide_bits

constexpr bool pitch_guide_is_on(int64_t guide) {
    return (guide & pitch_guide_bits::on) != 0;
}

constexpr bool pitch_guide_has_root(int64_t guide) {
    return (guide & pitch_guide_bits::has_root) != 0;
}

/// A pitch class, although the field has room for four more values. C when no root was ever chosen.
constexpr int32_t pitch_guide_root(int64_t guide) {
    return pitch_class_of((guide & pitch_guide_bits::root) >> pitch_guide_bits::root_shift);
}

/// Here and below, `pitch` is a pitch class or any pitch of that class.
constexpr bool pitch_guide_has_note(int64_t guide, int64_t pitch) {
    return (guide & pitch_guide_bits::scale_note(pitch)) != 0;
}

constexpr int64_t pitch_guide_with_note(int64_t guide, int64_t pitch, bool in_scale) {
    const int64_t bit = pitch_guide_bits::scale_note(pitch);
    return in_scale ? guide | bit : guide & ~bit;
}

/// The root also joins the scale.
constexpr int64_t pitch_guide_with_root(int64_t guide, int64_t pitch) {
    const int64_t root = int64_t{pitch_class_of(pitch)} << pitch_guide_bits::root_shift;
    const int64_t rooted = (guide & ~pitch_guide_bits::root) | pitch_guide_bits::has_root | root;
    return pitch_guide_with_note(rooted, pitch, true);
}

/// Replaces the scale with the notes that lie `intervals` semitones above the guide's root.
template <class Intervals = std::initializer_list<int32_t>>
constexpr int64_t pitch_guide_with_scale(int64_t guide, const Intervals& intervals) {
    guide &= ~pitch_guide_bits::scale;
    for (const int32_t interval : intervals) {
        guide = pitch_guide_with_note(guide, pitch_guide_root(guide) + interval, true);
    }
    return guide;
}

constexpr std::array<int32_t, 7> major_scale = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int32_t, 7> minor_scale = {0, 2, 3, 5, 7, 8, 10};
constexpr std::array<int32_t, 6> blues_scale = {0, 3, 5, 6, 7, 10};

constexpr int64_t no_pitch_guide = 0;

/// What switching the guide on starts from.
constexpr int64_t c_major_pitch_guide =
    pitch_guide_with_scale(pitch_guide_with_root(pitch_guide_bits::on, 0), major_scale);
static_assert(c_major_pitch_guide == 218785, "saved songs depend on the layout");

} // namespace wh
