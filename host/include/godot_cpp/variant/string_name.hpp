// The name of a class, method, signal or property.
#pragma once

#include <godot_cpp/variant/string.hpp>

namespace godot {

class StringName {
public:
    StringName() = default;
    StringName(const String& text) : text_(text) {}
    /// Reads Latin-1.
    StringName(const char* latin1, bool /*is_static*/ = false) : text_(latin1) {}

    bool is_empty() const { return text_.is_empty(); }

    bool operator==(const StringName& other) const { return text_ == other.text_; }
    bool operator==(const String& other) const { return text_ == other; }
    String operator+(const String& other) const { return text_ + other; }
    String operator+(const StringName& other) const { return text_ + other.text_; }

private:
    friend class String;

    String text_;
};

} // namespace godot
