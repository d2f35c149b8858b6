/*
 * Runs a single-line text field: its text, caret, selection and editing state, and the keys and
 * clicks that change them. The selection lies between `anchor_` and `caret_`, and `move_caret_to`
 * is where both are set here. Typing and erasing meet in `replace_selection_with`, which leaves
 * the new text and caret to `host::edit_text`. Editing is separate from focus: gaining focus
 * starts it, while Escape or a submitted text ends it and lets the focus stay.
 */
#include "scene/properties.hpp"
#include "scene/services.hpp"
#include "scene/widget_metrics.hpp"

#include <godot_cpp/classes/input_event_key.hpp>
#include <godot_cpp/classes/input_event_mouse_button.hpp>
#include <godot_cpp/classes/line_edit.hpp>

#include <algorithm>
#include <utility>

using host::services;

namespace godot {
namespace {

bool is_enter(const InputEventKey& key) {
    return key.get_keycode() == KEY_ENTER || key.get_keycode() == KEY_KP_ENTER;
}

/// The clipboard and the field's own undo are the platform widget's work, but their keys must go no further.
bool is_text_command(Key key) {
    return key == KEY_C || key == KEY_X || key == KEY_V || key == KEY_Z || key == KEY_Y;
}

} // namespace

LineEdit::LineEdit() {
    set_focus_mode(FOCUS_ALL);
    set_default_cursor_shape(CURSOR_IBEAM);
}

// Moving the caret to 0 also drops the old selection, whose columns might lie beyond the new text,
// and announces the change to the widgets.
void LineEdit::set_text(const String& text) {
    text_ = text;
    set_caret_column(0);
}

void LineEdit::set_placeholder(const String& text) {
    placeholder_ = text;
    services().widgets.changed(*this);
}

void LineEdit::set_caret_column(int32_t position) {
    move_caret_to(position, false);
}

// The anchor ends up at `from` and the caret at `to`. A negative `to` stands for the end of the
// text.
void LineEdit::select(int32_t from, int32_t to) {
    move_caret_to(from, false);
    move_caret_to(to < 0 ? static_cast<int32_t>(text_.length()) : to, true);
}

void LineEdit::move_caret_to(int32_t column, bool extend_selection) {
    // Callers may pass a column one step outside the text, such as -1 for Left at the start, and
    // rely on this clamp.
    caret_ = std::clamp(column, 0, static_cast<int32_t>(text_.length()));
    if (!extend_selection) {
        // With the anchor on the caret, nothing is selected.
        anchor_ = caret_;
    }
    services().widgets.changed(*this);
}

void LineEdit::replace_selection_with(const String& text) {
    // Replacing columns 1 to 3 of "hello" with "X" makes the head "hX" and the result "hXlo". The
    // caret goes to 2, the length of the head, right after the inserted text.
    const String head = text_.substr(0, get_selection_from_column()) + text;
    host::edit_text(*this, head + text_.substr(get_selection_to_column()),
                    static_cast<int32_t>(head.length()));
}

// Without a selection, the character between the caret and `column` is selected first, so both
// cases end as the same replacement.
void LineEdit::erase_towards(int32_t column) {
    if (!has_selection()) {
        move_caret_to(column, true);
    }
    replace_selection_with(String());
}

void LineEdit::switch_editing(bool editing) {
    // Setting the state it already has emits nothing, so callers needn't check first.
    if (std::exchange(editing_, editing) != editing) {
        services().widgets.changed(*this);
        emit_signal("editing_toggled", editing);
    }
}

// Returns whether the field used the key; `_gui_input` then marks the event as handled. An unused
// key goes on to shortcuts and other nodes.
bool LineEdit::take_editing_key(const InputEventKey& key) {
    const bool shift = key.is_shift_pressed();
    // Left or Right without Shift collapses a selection to its start or end instead of moving by
    // one column. With Shift, the anchor stays and the selection grows or shrinks.
    const bool leaves_selection = has_selection() && !shift;
    switch (key.get_keycode()) {
    case KEY_ESCAPE:
        switch_editing(false);
        return true;
    case KEY_BACKSPACE:
    case KEY_DELETE:
        erase_towards(key.get_keycode() == KEY_DELETE ? caret_ + 1 : caret_ - 1);
        return true;
    case KEY_LEFT:
        move_caret_to(leaves_selection ? get_selection_from_column() : caret_ - 1, shift);
        return true;
    case KEY_RIGHT:
        move_caret_to(leaves_selection ? get_selection_to_column() : caret_ + 1, shift);
        return true;
    case KEY_HOME:
    case KEY_UP:
        move_caret_to(0, shift);
        return true;
    case KEY_END:
    case KEY_DOWN:
        move_caret_to(static_cast<int32_t>(text_.length()), shift);
        return true;
    default:
        break;
    }
    if (key.is_ctrl_pressed() && key.get_keycode() == KEY_A) {
        select_all();
        return true;
    }
    // A key that types nothing, or a Ctrl combination other than the text commands, is left for
    // others. This must come before the insertion below, or Ctrl+S could type a letter.
    if (key.is_ctrl_pressed() || key.get_unicode() < U' ') {
        return key.is_ctrl_pressed() && is_text_command(key.get_keycode());
    }
    replace_selection_with(String::chr(key.get_unicode()));
    return true;
}

void LineEdit::_gui_input(const Ref<InputEvent>& event) {
    if (event->is_released()) {
        return;
    }
    if (const auto* button = cast_to<InputEventMouseButton>(event.ptr())) {
        // A left click starts editing; another button leaves the state as it is.
        switch_editing(editing_ || button->get_button_index() == MOUSE_BUTTON_LEFT);
        return;
    }
    const auto* key = cast_to<InputEventKey>(event.ptr());
    if (key && is_enter(*key)) {
        // Remembered before the signal, because a listener may change `editing_`, or even free the
        // field, which is what `alive` is for.
        const bool submits = editing_;
        const host::Handle<LineEdit> alive = this;
        accept_event();
        if (submits) {
            emit_signal("text_submitted", text_);
        }
        if (alive.get()) {
            // Enter toggles: it ends editing after submitting, and starts it when the field was
            // only focused.
            switch_editing(!submits);
        }
    } else if (key && editing_ && take_editing_key(*key)) {
        services().input.set_handled();
    }
}

// Room for four letters M and the margins. Letters 10 wide and 20 high need 40 by 20 before the
// margins are added.
Vector2 LineEdit::_get_minimum_size() const {
    constexpr int minimum_letters = 4;
    const int32_t size = font_size_ > 0 ? font_size_ : host::default_font_size;
    Vector2 letter(services().platform.text_width(host::FontFace(), size, "M"), host::default_font_height);
    // A font set on the field replaces the measurement made with the default font.
    if (font_.is_valid()) {
        letter = font_->get_char_size(U'M', size);
    }
    const Vector2 margins = normal_style_.is_valid() ? normal_style_->get_minimum_size()
                                                     : Vector2(2, 2) * host::default_style_margin;
    return margins + Vector2(letter.x * minimum_letters, letter.y);
}

void LineEdit::_notification(int what) {
    if (what == NOTIFICATION_FOCUS_ENTER || what == NOTIFICATION_FOCUS_EXIT) {
        switch_editing(what == NOTIFICATION_FOCUS_ENTER);
    }
}

void LineEdit::_bind_methods() {
    host::bind_property(Variant::STRING, "text", &LineEdit::set_text, &LineEdit::get_text);
    host::bind_property(Variant::STRING, "placeholder_text", &LineEdit::set_placeholder,
                        &LineEdit::get_placeholder, {"set_placeholder", "get_placeholder"});
    ClassDB::bind_method(D_METHOD("is_editing"), &LineEdit::is_editing);
    host::bind_property(Variant::OBJECT, "theme_override_fonts/font", &LineEdit::set_font_override,
                        &LineEdit::get_font_override, {"_set_font_override", "_get_font_override"});
    host::bind_property(Variant::INT, "theme_override_font_sizes/font_size",
                        &LineEdit::set_font_size_override, &LineEdit::get_font_size_override,
                        {"_set_font_size_override", "_get_font_size_override"});
    host::bind_property(Variant::OBJECT, "theme_override_styles/normal", &LineEdit::set_normal_style_override,
                        &LineEdit::get_normal_style_override,
                        {"_set_normal_style_override", "_get_normal_style_override"});
    // `emit_signal` finds these by name, so renaming "text_submitted" or "editing_toggled" here
    // means changing the calls above as well.
    ADD_SIGNAL(MethodInfo("text_changed", PropertyInfo(Variant::STRING, "new_text")));
    ADD_SIGNAL(MethodInfo("text_submitted", PropertyInfo(Variant::STRING, "new_text")));
    ADD_SIGNAL(MethodInfo("editing_toggled", PropertyInfo(Variant::BOOL, "toggled_on")));
}

} // namespace godot
