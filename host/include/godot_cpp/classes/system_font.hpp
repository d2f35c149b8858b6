// A font that is looked up among the installed ones by its family names.
#pragma once

#include <godot_cpp/classes/font.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

namespace godot {

class SystemFont : public Font {
    ENGINE_CLASS(SystemFont, Font)

public:
    void set_font_names(const PackedStringArray& names);
    PackedStringArray get_font_names() const { return font_names_; }
    void set_font_weight(int32_t weight);
    int32_t get_font_weight() const { return font_weight_; }
    void set_font_italic(bool italic);
    bool get_font_italic() const { return font_italic_; }

protected:
    static void _bind_methods();

private:
    PackedStringArray font_names_;
    int32_t font_weight_ = 400;
    bool font_italic_ = false;
};

} // namespace godot
