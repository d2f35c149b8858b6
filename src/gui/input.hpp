// The one event that a build sees. The pointer's position is not part of it: see `GuiContext::mouse`.
#pragma once

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <cstdint>

namespace wh {

enum class GuiInputType : int32_t { None, Motion, Press, Release, Pan, Magnify, KeyPress, KeyRelease };

/// A key event carries only the modifiers.
struct GuiInput {
    GuiInputType type = GuiInputType::None;
    godot::MouseButton button = godot::MOUSE_BUTTON_NONE;
    bool double_click = false;
    float factor = 0;        ///< The amount of a wheel step.
    godot::Vector2 relative; ///< Motion since the last motion event.
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    float magnify = 0;
    godot::Vector2 pan_delta;

    bool is_press(godot::MouseButton of) const { return type == GuiInputType::Press && button == of; }
    bool is_release(godot::MouseButton of) const { return type == GuiInputType::Release && button == of; }
    bool is_wheel() const {
        return button == godot::MOUSE_BUTTON_WHEEL_UP || button == godot::MOUSE_BUTTON_WHEEL_DOWN;
    }
};

} // namespace wh
