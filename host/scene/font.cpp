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
    return {std::ceil(services().platform.text_width(*resolved_face(), font_size, text)),
            get_height(font_size)};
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
    host::Canvas::Item* item = services().canvas.edit(canvas_item);
    if (item && !line.text.is_empty()) {
        item->commands.emplace_back(std::move(line));
    }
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
