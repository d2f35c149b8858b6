// A mouse, a keyboard and a MIDI input: turns what they do into input events for the root window.
#pragma once

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/input_event.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace host {

/// Each call delivers its events before it returns, unless the engine accumulates input: then they wait for
/// `flush`, at the start of the next frame, while the pointer is already where the last move took it. Main
/// thread only.
class InputDevices {
public:
    /// Delivers the events that wait, in order.
    void flush();
    /// The `KeyModifierMask` bits that the following events carry.
    void set_modifiers(int64_t mask) { modifiers_ = mask; }
    /// For when the releases will go to another window.
    void forget_held() { buttons_ = modifiers_ = 0; }

    void move(godot::Vector2 position);
    void press(godot::MouseButton button, bool double_click = false);
    void release(godot::MouseButton button);
    void click(godot::MouseButton button = godot::MOUSE_BUTTON_LEFT);
    /// One step of a wheel button; `factor` is its size in notches.
    void wheel(godot::MouseButton button, float factor = 1);
    void pan(godot::Vector2 delta);
    void magnify(float factor);

    void key_down(godot::Key key, char32_t character = 0, bool echo = false);
    void key_up(godot::Key key);
    /// Presses and releases a key whose code may have modifier bits.
    void tap(godot::Key key_with_modifiers);
    void type(const godot::String& text);

    /// One whole message, starting with its status byte. One that is cut short is dropped.
    void midi(std::span<const uint8_t> message);

private:
    void button(godot::MouseButton button, bool pressed, bool double_click, float factor);
    void key(godot::Key key, bool pressed, char32_t character, bool echo);
    void send(const godot::Ref<godot::InputEvent>& event);

    std::vector<godot::Ref<godot::InputEvent>> waiting_;

    godot::Vector2 position_;
    int64_t buttons_ = 0;
    int64_t modifiers_ = 0;
};

} // namespace host
