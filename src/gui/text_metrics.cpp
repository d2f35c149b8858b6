#include "gui/text_metrics.hpp"

#include "gui/text_line.hpp"

#include <algorithm>
#include <functional>
#include <span>

using namespace godot;

namespace wh {
namespace {

// The hash of a text picks a set of entries, of which a new text replaces the oldest.
constexpr size_t set_count = 512;
constexpr size_t set_size = 4;

Vector2 ask_font(const Font& font, int32_t font_size, std::string_view text) {
    return Vector2(gui_text_width(font, font_size, text), font.get_height(font_size));
}

} // namespace

Vector2 GuiTextMetrics::measure(const Ref<Font>& font, int32_t font_size, std::string_view text) {
    if (entries_.empty()) {
        entries_.resize(set_count * set_size);
    }
    const size_t text_hash = std::hash<std::string_view>{}(text);
    const auto set = std::span(entries_).subspan(text_hash % set_count * set_size, set_size);
    for (const Entry& entry : set) {
        if (entry.font_size == font_size && entry.font == font && entry.text == text) {
            return entry.size;
        }
    }
    // The oldest entry moves to the front, and its text's characters are reused for the new one.
    std::rotate(set.begin(), set.end() - 1, set.end());
    Entry& entry = set.front();
    entry.font = font;
    entry.font_size = font_size;
    entry.text.assign(text);
    entry.size = ask_font(*font.ptr(), font_size, text);
    return entry.size;
}

} // namespace wh
