// Remembers the sizes of recent texts. Measuring takes an engine string and a look-up per character, and
// nearly every text of a build was in the build before. It holds a fixed number of entries, each keyed by its
// text, font and size, and allocates only when a new text is longer than the one whose entry it takes.
// Internal to the toolkit.
#pragma once

#include <godot_cpp/classes/font.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace wh {

class GuiTextMetrics {
public:
    /// The width of the UTF-8 text and the height of the font.
    godot::Vector2 measure(const godot::Ref<godot::Font>& font, int32_t font_size, std::string_view text);

private:
    struct Entry {
        godot::Ref<godot::Font> font; ///< Held, so that no later font can have its address.
        int32_t font_size = 0;
        std::string text;
        godot::Vector2 size;
    };
    std::vector<Entry> entries_;
};

} // namespace wh
