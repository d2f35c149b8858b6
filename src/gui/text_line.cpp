/*
 * Decodes UTF-8 into an engine string, chooses which characters fit the box, and draws them one by
 * one from a moving pen. Measuring and fitting use the same single-character advance, without
 * kerning, so changing how one of them steps would make widths disagree with what is drawn.
 */
#include "gui/text_line.hpp"

#include <godot_cpp/variant/string.hpp>

#include <cmath>

using namespace godot;

namespace wh {
namespace {

// An empty view may hold a null pointer, so it never reaches the decoder.
String decoded(std::string_view text) {
    return text.empty() ? String() : String::utf8(text.data(), static_cast<int>(text.size()));
}

float advance(const Font& font, int32_t font_size, char32_t character) {
    return font.get_char_size(character, font_size).x;
}

float width_of(const Font& font, int32_t font_size, const String& characters) {
    float width = 0;
    for (int64_t index = 0; index < characters.length(); ++index) {
        width += advance(font, font_size, characters[index]);
    }
    return width;
}

/// The characters `[from, to)` that are drawn, and how far the first is from the box's start.
struct Span {
    int64_t from = 0;
    int64_t to = 0;
    float offset = 0;
};

/// Keeps the characters from the start that fit into `width`; `offset` is the room that they leave.
Span fit_from_start(const Font& font, int32_t font_size, const String& characters, float width) {
    // Stops at the first character that doesn't fit, even if a narrower one follows. With advances
    // of 10 and a width of 25, two characters stay and `offset` is 5.
    Span span;
    float used = 0;
    while (span.to < characters.length()) {
        const float next = advance(font, font_size, characters[span.to]);
        if (used + next > width) {
            break;
        }
        used += next;
        ++span.to;
    }
    span.offset = width - used;
    return span;
}

/// Keeps the characters from the end that fit into `width`; `offset` is the room that they leave.
Span fit_from_end(const Font& font, int32_t font_size, const String& characters, float width) {
    // Starts as an empty span at the end and grows backwards, so a last character that is too wide
    // leaves nothing to draw.
    Span span{characters.length(), characters.length()};
    float used = 0;
    while (span.from > 0) {
        const float next = advance(font, font_size, characters[span.from - 1]);
        if (used + next > width) {
            break;
        }
        used += next;
        --span.from;
    }
    span.offset = width - used;
    return span;
}

// Without a positive width, everything is drawn from the start and the alignment has no effect.
// Otherwise a right-aligned text keeps its end and the full leftover room as its offset, while
// centred text loses characters from its end like a left-aligned one.
Span place(const Font& font, int32_t font_size, const String& characters, GuiTextBox box) {
    if (box.width <= 0) {
        return {0, characters.length(), 0};
    }
    const bool to_right = box.alignment == HORIZONTAL_ALIGNMENT_RIGHT;
    Span span = to_right ? fit_from_end(font, font_size, characters, box.width)
                         : fit_from_start(font, font_size, characters, box.width);
    if (box.alignment == HORIZONTAL_ALIGNMENT_CENTER) {
        // Rounded down so that centring adds no fraction of a pixel: a leftover of 5 shifts the
        // text by 2.
        span.offset = std::floor(span.offset / 2);
    } else if (!to_right) {
        span.offset = 0;
    }
    return span;
}

} // namespace

float gui_text_width(const Font& font, int32_t font_size, std::string_view text) {
    return width_of(font, font_size, decoded(text));
}

void gui_draw_text_line(const RID& item, const Font& font, int32_t font_size, Vector2 start,
                        std::string_view text, const Color& color, GuiTextBox box) {
    const String characters = decoded(text);
    const Span span = place(font, font_size, characters, box);
    Vector2 pen = start + Vector2(span.offset, 0);
    // The pen moves by the advance that drawing returns, and characters outside the span take no
    // room.
    for (int64_t index = span.from; index < span.to; ++index) {
        pen.x += font.draw_char(item, pen, characters[index], font_size, color);
    }
}

} // namespace wh
