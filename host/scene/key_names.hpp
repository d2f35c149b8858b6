// Keys as text, with their modifiers: "Ctrl+Shift+Z".
#pragma once

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/variant/string.hpp>

#include <optional>

namespace host {

godot::String key_to_text(godot::Key key);
/// Ignores case. Nothing when a name is unknown.
std::optional<godot::Key> key_from_text(const godot::String& text);

} // namespace host
