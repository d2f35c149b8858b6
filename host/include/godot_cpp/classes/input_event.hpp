// The base of all input events.
#pragma once

#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class InputEvent : public Resource {
    ENGINE_CLASS(InputEvent, Resource)

public:
    void set_device(int32_t device) { device_ = device; }
    int32_t get_device() const { return device_; }
    bool is_pressed() const { return pressed_; }
    bool is_released() const { return !pressed_; }
    bool is_echo() const { return echo_; }
    /// Whether both are the same key or mouse button, pressed or not; `exact_match` compares the modifiers
    /// too.
    bool is_match(const Ref<InputEvent>& event, bool exact_match = true) const;

protected:
    static void _bind_methods();

private:
    friend class InputEventKey;
    friend class InputEventMouseButton;

    int32_t device_ = 0;
    bool pressed_ = false;
    bool echo_ = false;
};

} // namespace godot
