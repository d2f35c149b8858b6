// Between the engine's strings and the standard library's.
#pragma once

#include <godot_cpp/variant/string.hpp>

#include <string>
#include <string_view>

namespace host {

std::string to_utf8(const godot::String& text);
godot::String from_utf8(std::string_view bytes);

/// Valid while the string lives unchanged.
std::u32string_view code_points(const godot::String& text);
godot::String from_code_points(std::u32string_view text);

} // namespace host
