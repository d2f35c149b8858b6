/*
 * Keeps the state of the alert and confirmation dialogs and leaves showing it to the platform. The
 * setters defined here store their value first and then report the dialog to the widgets service,
 * so that a listener finds the new state. Extra buttons belong to the dialog from add_button()
 * until its destructor. The minimum size is estimated from the title and the lines of text, and
 * the bind methods make properties and signals known by name.
 */
#include "scene/properties.hpp"
#include "scene/services.hpp"
#include "scene/widget_metrics.hpp"

#include <godot_cpp/classes/accept_dialog.hpp>
#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/confirmation_dialog.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>

#include <algorithm>

using host::services;

namespace godot {

AcceptDialog::AcceptDialog() {
    set_title("Alert!");
    set_exclusive(true);
    // A new dialog stays hidden until it is shown explicitly.
    hide();
}

AcceptDialog::~AcceptDialog() {
    // The dialog owns these buttons, so callers of add_button() must not free the pointer they
    // get, nor use it after the dialog is gone.
    for (const CustomButton& each : custom_buttons_) {
        memdelete(each.button);
    }
}

// The engine puts the button into the dialog's row; here the platform shows it.
Button* AcceptDialog::add_button(const String& text, bool right, const String& action) {
    auto* button = memnew(Button);
    button->set_text(text);
    // Stored before the change is reported, so that the new button is already in the list by then.
    custom_buttons_.push_back({button, action, right});
    services().widgets.changed(*this);
    return button;
}

void AcceptDialog::set_text(const String& text) {
    text_ = text;
    services().widgets.changed(*this);
}

void AcceptDialog::set_ok_button_text(const String& text) {
    ok_button_text_ = text;
    services().widgets.changed(*this);
}

Vector2 AcceptDialog::_get_contents_minimum_size() const {
    constexpr int buttons_rows = 2;
    // Starts from the title, so that a short text cannot make the dialog narrower than it. Button
    // labels do not count.
    float width = host::label_width(get_title());
    const PackedStringArray lines = text_.split("\n");
    for (const String& line : lines) {
        width = std::max(width, host::label_width(line));
    }
    // Two rows are added to those of the text: "a\nb" has two lines and gives four rows of
    // widget_height.
    const auto rows = static_cast<float>(lines.size() + buttons_rows);
    return {width, rows * host::widget_height};
}

void AcceptDialog::_bind_methods() {
    host::bind_property(Variant::STRING, "dialog_text", &AcceptDialog::set_text, &AcceptDialog::get_text,
                        {.setter = "set_text", .getter = "get_text"});
    host::bind_property(Variant::STRING, "ok_button_text", &AcceptDialog::set_ok_button_text,
                        &AcceptDialog::get_ok_button_text);
    host::bind_property(Variant::BOOL, "dialog_hide_on_ok", &AcceptDialog::set_hide_on_ok,
                        &AcceptDialog::get_hide_on_ok,
                        {.setter = "set_hide_on_ok", .getter = "get_hide_on_ok"});
    ADD_SIGNAL(MethodInfo("confirmed"));
    ADD_SIGNAL(MethodInfo("canceled"));
    ADD_SIGNAL(MethodInfo("custom_action", PropertyInfo(Variant::STRING_NAME, "action")));
}

ConfirmationDialog::ConfirmationDialog() {
    // The base constructor has already run, so this replaces its title while the dialog stays
    // exclusive and hidden.
    set_title("Please Confirm...");
}

void ConfirmationDialog::set_cancel_button_text(const String& text) {
    cancel_button_text_ = text;
    services().widgets.changed(*this);
}

void ConfirmationDialog::_bind_methods() {
    host::bind_property(Variant::STRING, "cancel_button_text", &ConfirmationDialog::set_cancel_button_text,
                        &ConfirmationDialog::get_cancel_button_text);
}

} // namespace godot
