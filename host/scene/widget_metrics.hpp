// The nominal sizes of line edits and menus. A platform's own widgets may differ a little.
#pragma once

#include "scene/services.hpp"

namespace host {

constexpr float widget_height = 31;
constexpr float menu_row_height = 24;
/// How far one step of the wheel scrolls a menu that is taller than the window.
constexpr int32_t menu_rows_per_wheel_step = 3;

/// The width of a menu's title or row that shows `text`.
inline float label_width(const godot::String& text) {
    constexpr int font_size = 16;
    constexpr float padding = 8;
    return services().platform.text_width(FontFace(), font_size, text) + 2 * padding;
}

} // namespace host
