// The nominal sizes of line edits and menus. A platform's own widgets may differ a little.
#pragma once

#include "scene/services.hpp"

namespace host {

constexpr float widget_height = 31;
/// The default theme's font, and the margins of a line edit's box in it: they make up `widget_height`.
constexpr int default_font_size = 16;
constexpr float default_style_margin = 4;
constexpr float default_font_height = widget_height - 2 * default_style_margin;
constexpr float menu_row_height = 24;
/// How far one step of the wheel scrolls a menu that is taller than the window.
constexpr int32_t menu_rows_per_wheel_step = 3;

/// The width of a menu's title or row that shows `text`.
inline float label_width(const godot::String& text) {
    constexpr float padding = 8;
    return services().platform.text_width(FontFace(), default_font_size, text) + 2 * padding;
}

} // namespace host
