// How a control's box is drawn, and the room that it keeps around the control's content.
#pragma once

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

class StyleBox : public Resource {
    ENGINE_CLASS(StyleBox, Resource)

public:
    /// In pixels; the engine's default of -1 keeps none.
    void set_content_margin(Side side, float margin);
    float get_content_margin(Side side) const;
    /// The margins on both sides of each axis.
    Vector2 get_minimum_size() const;

protected:
    static void _bind_methods();

private:
    float margins_[4] = {-1, -1, -1, -1};
};

class StyleBoxFlat : public StyleBox {
    ENGINE_CLASS(StyleBoxFlat, StyleBox)

public:
    void set_bg_color(const Color& color) { bg_color_ = color; }
    Color get_bg_color() const { return bg_color_; }

protected:
    static void _bind_methods();

private:
    Color bg_color_{0.6f, 0.6f, 0.6f};
};

} // namespace godot
