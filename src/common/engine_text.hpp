// Text between the engine and the model, which is UTF-8 in both directions.
#pragma once

#include "model/types.hpp"

#include <godot_cpp/variant/string.hpp>

#include <string>

namespace wh {

inline std::string string_to_c_string(const godot::String& text) {
    return text.utf8().get_data();
}

/// No text gives the empty string.
inline godot::String c_string_to_string(const Text& text) {
    return text ? godot::String::utf8(text->c_str()) : godot::String();
}

} // namespace wh
