// One line of text, measured and drawn the same way: a character at a time, each at its own advance. The
// engine's text server measures a line as the sum of its letters' advances but sets whatever follows a pair
// of letters that the font kerns, such as "To" or "Vo", far from its place, so no text is given to it whole.
// Every text that the library draws or lays out goes through here. Sizes are in pixels.
#pragma once

#include <godot_cpp/classes/font.hpp>
#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/rid.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <cstdint>
#include <string_view>

namespace wh {

/// Where a line goes across. With a positive `width`, the characters that don't fit are left out, from the
/// end or, for a line set to the right, from the start, and the rest is placed in the width.
struct GuiTextBox {
    static constexpr float unlimited = -1;
    float width = unlimited;
    godot::HorizontalAlignment alignment = godot::HORIZONTAL_ALIGNMENT_LEFT;
};

/// The sum of the advances of the UTF-8 text's characters: as wide as `gui_draw_text_line` draws it.
float gui_text_width(const godot::Font& font, int32_t font_size, std::string_view text);

/// Draws the UTF-8 text into the canvas item. `start` is on the baseline, where the box begins.
void gui_draw_text_line(const godot::RID& item, const godot::Font& font, int32_t font_size,
                        godot::Vector2 start, std::string_view text, const godot::Color& color,
                        GuiTextBox box = {});

} // namespace wh
