/*
 * Keeps the state of the devices (pointer position, held buttons, modifiers) and builds engine
 * events from it for the root window. The public calls update that state first and then pass their
 * event to `send`, mouse buttons by way of `button` and keys by way of `key`. `send` either
 * delivers at once or, while the engine accumulates input, queues the event in `waiting_`, which
 * `flush` empties. Events reach the window in the order of the calls, though successive motions
 * may merge into one.
 */
#include "scene/input_devices.hpp"

#include "scene/services.hpp"

#include <godot_cpp/classes/input.hpp>
#include <godot_cpp/classes/input_event_key.hpp>
#include <godot_cpp/classes/input_event_magnify_gesture.hpp>
#include <godot_cpp/classes/input_event_midi.hpp>
#include <godot_cpp/classes/input_event_mouse_button.hpp>
#include <godot_cpp/classes/input_event_mouse_motion.hpp>
#include <godot_cpp/classes/input_event_pan_gesture.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/window.hpp>

#include <utility>

using namespace godot;

namespace godot {

void Input::_bind_methods() {
    ClassDB::bind_method(D_METHOD("set_use_accumulated_input", "enable"), &Input::set_use_accumulated_input);
    ClassDB::bind_method(D_METHOD("is_using_accumulated_input"), &Input::is_using_accumulated_input);
}

} // namespace godot

namespace host {
namespace {

constexpr uint8_t midi_status_bit = 0x80;
constexpr uint8_t first_system_status = 0xF0;
constexpr uint8_t midi_channel_mask = 0x0F;
constexpr int midi_data_bits = 7;

// Listeners of `window_input` get the event before the window handles it.
void deliver(const Ref<InputEvent>& event) {
    Window* root = services().tree->get_root();
    root->emit_signal("window_input", event);
    root->push_input(event);
}

// `Event` must have the four modifier setters. Other bits of the mask are ignored.
template <typename Event>
Ref<Event> with_modifiers(int64_t mask) {
    Ref<Event> event;
    event.instantiate();
    event->set_ctrl_pressed(mask & KEY_MASK_CTRL);
    event->set_shift_pressed(mask & KEY_MASK_SHIFT);
    event->set_alt_pressed(mask & KEY_MASK_ALT);
    event->set_meta_pressed(mask & KEY_MASK_META);
    return event;
}

/// As the engine does: a motion joins the one before it when nothing came between them and they hold the same
/// buttons and modifiers.
bool accumulate(InputEvent& last, const InputEvent& next) {
    // Either cast gives null for an event that is no motion, so a click or a key between two
    // motions keeps them apart.
    auto* before = Object::cast_to<InputEventMouseMotion>(&last);
    const auto* after = Object::cast_to<InputEventMouseMotion>(&next);
    if (!before || !after || before->get_button_mask() != after->get_button_mask() ||
        static_cast<int64_t>(before->get_modifiers_mask()) !=
            static_cast<int64_t>(after->get_modifiers_mask())) {
        return false;
    }
    // The merged motion ends where the later one did and covers both distances: (3, 0) and then
    // (2, 1) become (5, 1). It changes the waiting event in place, so the caller must drop `next`
    // when this returns true.
    before->set_position(after->get_position());
    before->set_relative(before->get_relative() + after->get_relative());
    return true;
}

void place(InputEventMouse& event, Vector2 position, int64_t buttons) {
    event.set_position(position);
    event.set_button_mask(buttons);
}

/// What a key types on an English keyboard, near enough.
char32_t character_of(Key key, int64_t modifiers) {
    // Special keys type nothing, nor does a key held with any modifier but Shift, so Ctrl+A gives
    // 0.
    if (key >= KEY_SPECIAL || (modifiers & ~int64_t{KEY_MASK_SHIFT})) {
        return 0;
    }
    // Only Shift can be left in `modifiers` here. Letter keys have the codes of capitals, so A
    // with Shift gives "A" as it is, and without it must be lowered to "a".
    return modifiers ? static_cast<char32_t>(key) : String::chr(key).to_lower()[0];
}

// Reads the message kind from the event, so `set_message` has to come first.
void set_midi_data(InputEventMIDI& event, uint8_t first, uint8_t second) {
    switch (event.get_message()) {
    case MIDI_MESSAGE_NOTE_ON:
    case MIDI_MESSAGE_NOTE_OFF:
        event.set_pitch(first);
        event.set_velocity(second);
        break;
    case MIDI_MESSAGE_CONTROL_CHANGE:
        event.set_controller_number(first);
        event.set_controller_value(second);
        break;
    case MIDI_MESSAGE_PITCH_BEND:
        // The low seven bits come first: the bytes 0 and 64 give 64 * 128 = 8192, the centre of
        // the range.
        event.set_pitch(second << midi_data_bits | first);
        break;
    default:
        break;
    }
}

} // namespace

void InputDevices::flush() {
    // The queue is emptied before the first delivery, because a handler may send further events,
    // and adding to the vector during the loop would invalidate it. Those that are queued
    // meanwhile wait for the next `flush`.
    for (const Ref<InputEvent>& event : std::exchange(waiting_, {})) {
        deliver(event);
    }
}

void InputDevices::send(const Ref<InputEvent>& event) {
    if (!Input::get_singleton()->is_using_accumulated_input()) {
        // Events may still wait from before accumulation was turned off; they go first to keep the
        // order.
        flush();
        // Only the last waiting event is tried, since merging with an earlier one would move the
        // motion ahead of what came between. When `accumulate` succeeds, it has already taken in
        // the new event, and nothing is queued.
        deliver(event);
    } else if (waiting_.empty() || !accumulate(*waiting_.back().ptr(), *event.ptr())) {
        waiting_.push_back(event);
    }
}

void InputDevices::move(Vector2 position) {
    const auto event = with_modifiers<InputEventMouseMotion>(modifiers_);
    // `exchange` stores the new position and returns the old one: a move from (10, 10) to (14, 9)
    // is relative by (4, -1).
    event->set_relative(position - std::exchange(position_, position));
    place(*event.ptr(), position_, buttons_);
    // Told at once, even if the event itself has to wait, and before handlers of the event run.
    services().input.pointer_moved(position_);
    send(event);
}

void InputDevices::button(MouseButton button, bool pressed, bool double_click, float factor) {
    // Updated before the event is built, so a press carries its own button in the mask and a
    // release no longer does.
    buttons_ = pressed ? buttons_ | button_bit(button) : buttons_ & ~button_bit(button);
    const auto event = with_modifiers<InputEventMouseButton>(modifiers_);
    place(*event.ptr(), position_, buttons_);
    event->set_button_index(button);
    event->set_pressed(pressed);
    event->set_double_click(double_click);
    event->set_factor(factor);
    send(event);
}

void InputDevices::press(MouseButton pressed, bool double_click) {
    button(pressed, true, double_click, 1);
}

void InputDevices::release(MouseButton released) {
    button(released, false, false, 1);
}

void InputDevices::click(MouseButton clicked) {
    press(clicked);
    release(clicked);
}

// The release follows at once, so that no wheel button stays in `buttons_` and marks later motions
// as drags.
void InputDevices::wheel(MouseButton direction, float factor) {
    button(direction, true, false, factor);
    button(direction, false, false, factor);
}

void InputDevices::pan(Vector2 delta) {
    const auto event = with_modifiers<InputEventPanGesture>(modifiers_);
    event->set_position(position_);
    event->set_delta(delta);
    send(event);
}

void InputDevices::magnify(float factor) {
    const auto event = with_modifiers<InputEventMagnifyGesture>(modifiers_);
    event->set_position(position_);
    event->set_factor(factor);
    send(event);
}

// All three codes are the same, so a shortcut matches whichever of them it is defined by.
void InputDevices::key(Key code, bool pressed, char32_t character, bool echo) {
    const auto event = with_modifiers<InputEventKey>(modifiers_);
    event->set_keycode(code);
    event->set_physical_keycode(code);
    event->set_key_label(code);
    event->set_pressed(pressed);
    event->set_unicode(character);
    event->set_echo(echo);
    send(event);
}

void InputDevices::key_down(Key code, char32_t character, bool echo) {
    key(code, true, character, echo);
}

void InputDevices::key_up(Key code) {
    key(code, false, 0, false);
}

void InputDevices::tap(Key key_with_modifiers) {
    const int64_t held = modifiers_;
    const auto code = static_cast<Key>(key_with_modifiers & int64_t{KEY_CODE_MASK});
    // The XOR leaves just the modifier bits: for Ctrl+S, `code` is S and Ctrl is added to what is
    // already held. The last line of the method puts the held modifiers back.
    modifiers_ |= key_with_modifiers ^ code;
    key_down(code, character_of(code, modifiers_));
    key_up(code);
    modifiers_ = held;
}

// The key code comes from the capital and the character from the text itself: "a" is sent as key A
// with the character "a". Shift is not added for capitals; the modifiers stay as they were set.
void InputDevices::type(const String& text) {
    const String keys = text.to_upper();
    for (int64_t index = 0; index < text.length(); ++index) {
        key_down(static_cast<Key>(keys[index]), text[index]);
        key_up(static_cast<Key>(keys[index]));
    }
}

void InputDevices::midi(std::span<const uint8_t> message) {
    if (message.empty() || !(message[0] & midi_status_bit)) {
        return;
    }
    Ref<InputEventMIDI> event;
    event.instantiate();
    // In system messages the whole status byte is the kind, and there is no channel in it. Only
    // the kind is passed on.
    if (message[0] >= first_system_status) {
        event->set_message(static_cast<MIDIMessage>(message[0]));
    } else {
        // The upper four bits are the kind, the lower four the channel: 0x93 is a note-on (9) on
        // channel 3.
        const auto kind = static_cast<MIDIMessage>(message[0] >> 4);
        const size_t length =
            kind == MIDI_MESSAGE_PROGRAM_CHANGE || kind == MIDI_MESSAGE_CHANNEL_PRESSURE ? 2 : 3;
        // Must precede the reads of the data bytes below, which rely on `length`.
        if (message.size() < length) {
            return;
        }
        event->set_message(kind);
        event->set_channel(message[0] & midi_channel_mask);
        // With a length of 2 the last byte is the first data byte again, which keeps the read
        // inside the message.
        set_midi_data(*event.ptr(), message[1], message[length - 1]);
    }
    send(event);
}

} // namespace host
