#include "core/text.hpp"
#include "scene/properties.hpp"
#include "scene/services.hpp"

#include <godot_cpp/classes/font.hpp>
#include <godot_cpp/classes/system_font.hpp>

#include <cmath>

using host::services;

namespace godot {
namespace {

/// Fallbacks that lead back to a font are followed no deeper than this.
constexpr int deepest_fallback = 8;

void append_families(const Font& font, std::vector<std::string>& families, int depth) {
    if (const auto* system_font = Object::cast_to<SystemFont>(&font)) {
        for (const String& name : system_font->get_font_names()) {
            families.emplace_back(host::to_utf8(name));
        }
    }
    const TypedArray<Font> fallbacks = font.get_fallbacks();
    for (int64_t index = 0; index < fallbacks.size() && depth < deepest_fallback; ++index) {
        if (const Ref<Font> fallback = fallbacks[index]; fallback.is_valid()) {
            append_families(*fallback.ptr(), families, depth + 1);
        }
    }
}

/// As a share of the font size: less than the pairs that a font kerns on purpose, such as "To" or "AV",
/// and more than the rounding of hinted advances leaves between two letters.
constexpr float least_kerning_share = 0.05f;

float char_width(const host::FontFace& face, int32_t font_size, char32_t character) {
    return services().platform.text_width(face, font_size, String::chr(character));
}

bool kerns(const host::FontFace& face, int32_t font_size, char32_t left, char32_t right) {
    const float apart = char_width(face, font_size, left) + char_width(face, font_size, right);
    const float together =
        services().platform.text_width(face, font_size, String::chr(left) + String::chr(right));
    return std::abs(together - apart) > least_kerning_share * static_cast<float>(font_size);
}

/// The engine's text server sets what follows a pair of letters that the font kerns far from its place, by
/// tens of pixels either way, while it measures the text as if no pair were kerned. So a text is drawn here
/// in runs that end at each such pair, and every run after the first starts again where the text starts.
void add_runs_between_kerned_pairs(const host::DrawText& line, std::vector<host::DrawCommand>& commands) {
    int64_t start = 0;
    for (int64_t index = 1; index <= line.text.length(); ++index) {
        if (index == line.text.length() ||
            kerns(*line.face, line.size, line.text[index - 1], line.text[index])) {
            host::DrawText run = line;
            run.text = line.text.substr(start, index - start);
            commands.emplace_back(std::move(run));
            start = index;
        }
    }
}

/// Drops the characters that don't fit into `width`, and moves the rest to their place in it.
void align(host::DrawText& line, HorizontalAlignment alignment, float width) {
    const auto spare = [&] {
        return width - services().platform.text_width(*line.face, line.size, line.text);
    };
    const bool to_right = alignment == HORIZONTAL_ALIGNMENT_RIGHT;
    float room = spare();
    while (room < 0 && !line.text.is_empty()) {
        line.text = line.text.substr(to_right ? 1 : 0, line.text.length() - 1);
        room = spare();
    }
    line.position.x += to_right ? room : alignment == HORIZONTAL_ALIGNMENT_CENTER ? std::floor(room / 2) : 0;
}

} // namespace

const std::shared_ptr<const host::FontFace>& Font::resolved_face() const {
    if (!face_) {
        host::FontFace face;
        append_families(*this, face.families, 0);
        if (const auto* system_font = cast_to<SystemFont>(this)) {
            face.weight = system_font->get_font_weight();
            face.italic = system_font->get_font_italic();
        }
        face_ = std::make_shared<const host::FontFace>(std::move(face));
    }
    return face_;
}

void Font::set_fallbacks(const TypedArray<Font>& fallbacks) {
    fallbacks_ = fallbacks;
    face_.reset();
}

TypedArray<Font> Font::get_fallbacks() const {
    return fallbacks_;
}

float Font::get_height(int32_t font_size) const {
    return get_ascent(font_size) + get_descent(font_size);
}

float Font::get_ascent(int32_t font_size) const {
    ERR_FAIL_COND_V(font_size <= 0, 0);
    return services().platform.font_metrics(*resolved_face(), font_size).ascent;
}

float Font::get_descent(int32_t font_size) const {
    ERR_FAIL_COND_V(font_size <= 0, 0);
    return services().platform.font_metrics(*resolved_face(), font_size).descent;
}

Vector2 Font::get_string_size(const String& text, HorizontalAlignment, float, int32_t font_size,
                              BitField<TextServer::JustificationFlag>, TextServer::Direction,
                              TextServer::Orientation) const {
    ERR_FAIL_COND_V(font_size <= 0, Vector2());
    float width = 0;
    for (int64_t index = 0; index < text.length(); ++index) {
        width += char_width(*resolved_face(), font_size, text[index]);
    }
    return {std::ceil(width), get_height(font_size)};
}

Vector2 Font::get_char_size(char32_t character, int32_t font_size) const {
    ERR_FAIL_COND_V(font_size <= 0, Vector2());
    return {char_width(*resolved_face(), font_size, character), get_height(font_size)};
}

void Font::draw_string(const RID& canvas_item, const Vector2& position, const String& text,
                       HorizontalAlignment alignment, float width, int32_t font_size, const Color& modulate,
                       BitField<TextServer::JustificationFlag>, TextServer::Direction,
                       TextServer::Orientation) const {
    ERR_FAIL_COND(font_size <= 0);
    host::DrawText line{resolved_face(), font_size, text, position, modulate};
    if (width > 0) {
        align(line, alignment, width);
    }
    if (host::Canvas::Item* item = services().canvas.edit(canvas_item)) {
        add_runs_between_kerned_pairs(line, item->commands);
    }
}

float Font::draw_char(const RID& canvas_item, const Vector2& position, char32_t character, int32_t font_size,
                      const Color& modulate) const {
    ERR_FAIL_COND_V(font_size <= 0, 0);
    host::Canvas::Item* item = services().canvas.edit(canvas_item);
    if (item) {
        item->commands.emplace_back(
            host::DrawText{resolved_face(), font_size, String::chr(character), position, modulate});
    }
    return char_width(*resolved_face(), font_size, character);
}

void Font::_bind_methods() {
    host::bind_property(Variant::ARRAY, "fallbacks", &Font::set_fallbacks, &Font::get_fallbacks);
}

void SystemFont::set_font_names(const PackedStringArray& names) {
    font_names_ = names;
    face_.reset();
}

void SystemFont::set_font_weight(int32_t weight) {
    font_weight_ = weight;
    face_.reset();
}

void SystemFont::set_font_italic(bool italic) {
    font_italic_ = italic;
    face_.reset();
}

void SystemFont::_bind_methods() {
    host::bind_property(Variant::PACKED_STRING_ARRAY, "font_names", &SystemFont::set_font_names,
                        &SystemFont::get_font_names);
    host::bind_property(Variant::INT, "font_weight", &SystemFont::set_font_weight,
                        &SystemFont::get_font_weight);
    host::bind_property(Variant::BOOL, "font_italic", &SystemFont::set_font_italic,
                        &SystemFont::get_font_italic);
}

} // namespace godot
