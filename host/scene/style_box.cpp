/*
 * Stores the four content margins of a style box, derives its minimum size from them, and
 * registers both style box classes' properties by name. A `Side` serves as the index into the
 * margins throughout.
 */
#include "scene/properties.hpp"

#include <godot_cpp/classes/style_box.hpp>

#include <algorithm>

namespace godot {
namespace {

constexpr int side_count = 4;

} // namespace

void StyleBox::set_content_margin(Side side, float margin) {
    ERR_FAIL_INDEX(static_cast<int>(side), side_count);
    margins_[side] = margin;
}

float StyleBox::get_content_margin(Side side) const {
    ERR_FAIL_INDEX_V(static_cast<int>(side), side_count, 0);
    return margins_[side];
}

Vector2 StyleBox::get_minimum_size() const {
    // A negative margin is stored and read back as it is but adds nothing here: left -1 and right
    // 4 give a width of 4.
    const auto kept = [&](Side side) { return std::max(margins_[side], 0.0f); };
    return {kept(SIDE_LEFT) + kept(SIDE_RIGHT), kept(SIDE_TOP) + kept(SIDE_BOTTOM)};
}

void StyleBox::_bind_methods() {
    ClassDB::bind_method(D_METHOD("set_content_margin", "margin", "offset"), &StyleBox::set_content_margin);
    ClassDB::bind_method(D_METHOD("get_content_margin", "margin"), &StyleBox::get_content_margin);
    ClassDB::bind_method(D_METHOD("get_minimum_size"), &StyleBox::get_minimum_size);
    // The order has to follow `Side`: left, top, right, bottom. The loop passes each index on to
    // the shared setter and getter as their first argument.
    const char* names[] = {"content_margin_left", "content_margin_top", "content_margin_right",
                           "content_margin_bottom"};
    for (int side = SIDE_LEFT; side <= SIDE_BOTTOM; ++side) {
        ClassDB::add_property(get_class_static(), PropertyInfo(Variant::FLOAT, names[side]),
                              "set_content_margin", "get_content_margin", side);
    }
}

void StyleBoxFlat::_bind_methods() {
    host::bind_property(Variant::COLOR, "bg_color", &StyleBoxFlat::set_bg_color, &StyleBoxFlat::get_bg_color);
}

} // namespace godot
