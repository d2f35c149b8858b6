// The look of a box.
#pragma once

#include <godot_cpp/variant/color.hpp>

namespace wh {

inline const godot::Color gui_white{1, 1, 1, 1};
inline const godot::Color gui_black{0, 0, 0, 1};
inline const godot::Color gui_transparent{0, 0, 0, 0};

/// Corner radii in pixels. One number stands for all four.
struct GuiRadii {
    float top_left, top_right, bottom_right, bottom_left;

    constexpr GuiRadii(float all = 0) : GuiRadii(all, all, all, all) {}
    constexpr GuiRadii(float top_left, float top_right, float bottom_right, float bottom_left)
        : top_left(top_left), top_right(top_right), bottom_right(bottom_right), bottom_left(bottom_left) {}

    bool operator==(const GuiRadii&) const = default;
};

/// The default shows nothing.
struct GuiStyle {
    godot::Color fill = gui_transparent;
    GuiRadii radius;
    float border_width = 0;
    godot::Color border = gui_transparent;
    bool skip_if_small = false; ///< Draw nothing when the box has no room for its corners.

    bool operator==(const GuiStyle&) const = default;
};

} // namespace wh
