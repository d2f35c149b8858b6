// The look of the editor: one member for each row of theme.def. The window owns the one instance.
#pragma once

#include <godot_cpp/classes/font.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/texture2d.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/node_path.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/string_name.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <array>
#include <cstdint>

namespace wh {

/// What the type column of theme.def stands for.
namespace theme_type {
using Color = godot::Color;
using Float = float;
using Font = godot::Ref<godot::Font>;
using Int = int32_t;
using MultilineText = godot::String;
using NodePath = godot::NodePath;
using PackedScene = godot::Ref<godot::PackedScene>;
using StringName = godot::StringName;
using Texture = godot::Ref<godot::Texture2D>;
using Vector2 = godot::Vector2;
} // namespace theme_type

/// Until the scene sets them, colours are opaque black, numbers are 0 and resources and texts are empty.
struct Theme {
#define WH_THEME_PROPERTY(name, type) theme_type::type name = theme_type::type();
#define WH_THEME_ARRAY(name, element, type, count) std::array<theme_type::type, count> name;
#include "stage/theme.def"
};

} // namespace wh
