// Text between the engine and the model, which is UTF-8 in both directions.
#pragma once

#include <godot_cpp/variant/string.hpp>

namespace wh {

/// A new NUL-terminated copy, never null. Hand it to the model, which then owns it, or free it.
char* string_to_c_string(const godot::String& text);

/// Null gives the empty string.
godot::String c_string_to_string(const char* text);

} // namespace wh
