// A one-line text field. It emits `text_changed`, `text_submitted` and `editing_toggled`.
#pragma once

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/font.hpp>
#include <godot_cpp/classes/style_box.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class InputEventKey;

class LineEdit : public Control {
    ENGINE_CLASS(LineEdit, Control)

public:
    LineEdit();

    /// Emits nothing, and puts the caret at the start.
    void set_text(const String& text);
    String get_text() const { return text_; }
    void set_placeholder(const String& text);
    String get_placeholder() const { return placeholder_; }

    void set_caret_column(int32_t position);
    int32_t get_caret_column() const { return caret_; }
    void select(int32_t from = 0, int32_t to = -1);
    void select_all() { select(); }
    void deselect() { set_caret_column(caret_); }
    bool has_selection() const { return anchor_ != caret_; }
    int32_t get_selection_from_column() const { return anchor_ < caret_ ? anchor_ : caret_; }
    int32_t get_selection_to_column() const { return anchor_ < caret_ ? caret_ : anchor_; }
    /// Keys change the text only while this holds. Enter and Escape end it and leave the focus where it is.
    bool is_editing() const { return editing_; }
    void edit() { switch_editing(has_focus()); }

    /// The theme's items that a scene may override; those not set are the default theme's.
    void set_font_override(const Ref<Font>& font) { font_ = font; }
    Ref<Font> get_font_override() const { return font_; }
    void set_font_size_override(int32_t size) { font_size_ = size; }
    int32_t get_font_size_override() const { return font_size_; }
    void set_normal_style_override(const Ref<StyleBox>& style) { normal_style_ = style; }
    Ref<StyleBox> get_normal_style_override() const { return normal_style_; }

    /// Four wide letters beside each other, in the normal style's margins.
    Vector2 _get_minimum_size() const override;
    void _gui_input(const Ref<InputEvent>& event) override;

protected:
    static void _bind_methods();
    void _notification(int what);

private:
    void switch_editing(bool editing);
    bool take_editing_key(const InputEventKey& key);
    void move_caret_to(int32_t column, bool extend_selection);
    void erase_towards(int32_t column);
    void replace_selection_with(const String& text);

    String text_;
    String placeholder_;
    int32_t caret_ = 0;
    /// The other end of the selection.
    int32_t anchor_ = 0;
    bool editing_ = false;
    Ref<Font> font_;
    int32_t font_size_ = 0; ///< None while 0.
    Ref<StyleBox> normal_style_;
};

} // namespace godot
