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

    bool pressed_ = false;
    bool echo_ = false;
};

} // namespace godot
