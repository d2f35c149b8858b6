/*
 * Matches input events against each other and puts key combinations into words, mainly for
 * shortcuts. A `Shortcut` goes through its list of events in order and stops at the first that
 * fits, leaving the comparison to `InputEvent::is_match` and the wording to `InputEventKey`. Both
 * depend on `get_modifiers_mask`, which packs the separate modifier flags into the bits that a key
 * code can be combined with.
 */
#include "scene/key_names.hpp"
#include "scene/properties.hpp"

#include <godot_cpp/classes/input_event_key.hpp>
#include <godot_cpp/classes/input_event_mouse_button.hpp>
#include <godot_cpp/classes/shortcut.hpp>

namespace godot {
namespace {

/// Keys are compared by the first of their three codes that `key` has.
bool is_same_key(const InputEventKey& key, const InputEventKey& other) {
    // The first code that `key` has settles it: if the key codes differ, equal physical codes
    // don't make a match. Swapping the arguments can therefore change the result.
    if (key.get_keycode() != KEY_NONE) {
        return key.get_keycode() == other.get_keycode();
    }
    if (key.get_physical_keycode() != KEY_NONE) {
        return key.get_physical_keycode() == other.get_physical_keycode();
    }
    // Without the first test, two keys that have no code at all would match.
    return key.get_key_label() != KEY_NONE && key.get_key_label() == other.get_key_label();
}

// Turns the bit field into a plain integer, which can be compared and combined with a key code.
int64_t modifiers_of(const InputEventWithModifiers& event) {
    return event.get_modifiers_mask();
}

} // namespace

// Only two keys or two mouse buttons can match; any other pairing, or a null `event`, fails the
// casts and gives false. Whether the events are presses, releases or echoes is not compared, so a
// caller that wants only presses must check that itself. Modifiers count only with `exact_match`.
bool InputEvent::is_match(const Ref<InputEvent>& event, bool exact_match) const {
    const auto* key = cast_to<InputEventKey>(this);
    const auto* other_key = cast_to<InputEventKey>(event.ptr());
    if (key && other_key) {
        return is_same_key(*key, *other_key) &&
               (!exact_match || modifiers_of(*key) == modifiers_of(*other_key));
    }
    const auto* button = cast_to<InputEventMouseButton>(this);
    const auto* other_button = cast_to<InputEventMouseButton>(event.ptr());
    return button && other_button && button->get_button_index() == other_button->get_button_index() &&
           (!exact_match || modifiers_of(*button) == modifiers_of(*other_button));
}

void InputEvent::_bind_methods() {
    ClassDB::bind_method(D_METHOD("is_pressed"), &InputEvent::is_pressed);
    ClassDB::bind_method(D_METHOD("is_echo"), &InputEvent::is_echo);
}

BitField<KeyModifierMask> InputEventWithModifiers::get_modifiers_mask() const {
    const auto bit = [](bool pressed, int64_t mask) { return pressed ? mask : 0; };
    return bit(ctrl_, KEY_MASK_CTRL) | bit(shift_, KEY_MASK_SHIFT) | bit(alt_, KEY_MASK_ALT) |
           bit(meta_, KEY_MASK_META);
}

void InputEventWithModifiers::_bind_methods() {
    using Self = InputEventWithModifiers;
    host::bind_property(Variant::BOOL, "alt_pressed", &Self::set_alt_pressed, &Self::is_alt_pressed,
                        {.getter = "is_alt_pressed"});
    host::bind_property(Variant::BOOL, "shift_pressed", &Self::set_shift_pressed, &Self::is_shift_pressed,
                        {.getter = "is_shift_pressed"});
    host::bind_property(Variant::BOOL, "ctrl_pressed", &Self::set_ctrl_pressed, &Self::is_ctrl_pressed,
                        {.getter = "is_ctrl_pressed"});
}

Key InputEventKey::get_keycode_with_modifiers() const {
    // Modifier bits lie above those of the key code, so both fit into one value, such as Ctrl+S.
    // `InputDevices::tap` takes such a value apart again.
    return static_cast<Key>(keycode_ | modifiers_of(*this));
}

String InputEventKey::as_text_keycode() const {
    // Tests the bare key code, so an event with modifiers but no key, or with just a physical
    // code, is also "(Unset)".
    return keycode_ == KEY_NONE ? String("(Unset)") : host::key_to_text(get_keycode_with_modifiers());
}

void InputEventKey::_bind_methods() {
    host::bind_property(Variant::INT, "keycode", &InputEventKey::set_keycode, &InputEventKey::get_keycode);
    ClassDB::bind_method(D_METHOD("as_text_keycode"), &InputEventKey::as_text_keycode);
}

bool Shortcut::has_valid_event() const {
    for (int64_t index = 0; index < events_.size(); ++index) {
        // Any event that isn't null counts, even a key event without a code.
        if (Ref<InputEvent>(events_[index]).is_valid()) {
            return true;
        }
    }
    return false;
}

bool Shortcut::matches_event(const Ref<InputEvent>& event) const {
    for (int64_t index = 0; index < events_.size(); ++index) {
        const Ref<InputEvent> own = events_[index];
        // The shortcut's own event is the receiver, so its codes decide which kind of code is
        // compared. Null entries are skipped.
        if (own.is_valid() && own->is_match(event)) {
            return true;
        }
    }
    return false;
}

String Shortcut::get_as_text() const {
    for (int64_t index = 0; index < events_.size(); ++index) {
        // The `Ref` stays null for an event that is no key, so a shortcut with a mouse button and
        // then Ctrl+S is named after Ctrl+S, and one with only mouse buttons is "None".
        if (const Ref<InputEventKey> key = events_[index]; key.is_valid()) {
            return key->as_text_keycode();
        }
    }
    return "None";
}

void Shortcut::_bind_methods() {
    host::bind_property(Variant::ARRAY, "events", &Shortcut::set_events, &Shortcut::get_events);
}

} // namespace godot
