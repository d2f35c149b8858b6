// Measures and draws single lines of text. Sizes are in pixels.
#pragma once

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/classes/text_server.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/rid.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/typed_array.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <memory>

namespace host {
struct FontFace;
} // namespace host

namespace godot {

class Font : public Resource {
    ENGINE_CLASS(Font, Resource)

public:
    void set_fallbacks(const TypedArray<Font>& fallbacks);
    TypedArray<Font> get_fallbacks() const;

    float get_height(int32_t font_size = 16) const;
    float get_ascent(int32_t font_size = 16) const;
    float get_descent(int32_t font_size = 16) const;
    Vector2 get_string_size(const String& text, HorizontalAlignment alignment = HORIZONTAL_ALIGNMENT_LEFT,
                            float width = -1, int32_t font_size = 16,
                            BitField<TextServer::JustificationFlag> justification_flags =
                                static_cast<TextServer::JustificationFlag>(3),
                            TextServer::Direction direction = TextServer::DIRECTION_AUTO,
                            TextServer::Orientation orientation = TextServer::ORIENTATION_HORIZONTAL) const;
    /// The advance of the character, and the font's height.
    Vector2 get_char_size(char32_t character, int32_t font_size) const;
    /// `position` is on the baseline. A positive `width` is what the text is aligned in and cut to.
    void draw_string(const RID& canvas_item, const Vector2& position, const String& text,
                     HorizontalAlignment alignment = HORIZONTAL_ALIGNMENT_LEFT, float width = -1,
                     int32_t font_size = 16, const Color& modulate = Color(1, 1, 1, 1),
                     BitField<TextServer::JustificationFlag> justification_flags =
                         static_cast<TextServer::JustificationFlag>(3),
                     TextServer::Direction direction = TextServer::DIRECTION_AUTO,
                     TextServer::Orientation orientation = TextServer::ORIENTATION_HORIZONTAL) const;
    /// `position` is on the baseline. Returns the character's advance.
    float draw_char(const RID& canvas_item, const Vector2& position, char32_t character, int32_t font_size,
                    const Color& modulate = Color(1, 1, 1, 1)) const;

protected:
    static void _bind_methods();

private:
    friend class SystemFont;

    const std::shared_ptr<const host::FontFace>& resolved_face() const;

    Array fallbacks_;
    /// Made on first use, and dropped by every setter.
    mutable std::shared_ptr<const host::FontFace> face_;
};

} // namespace godot
