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

    int64_t length() const { return text_.length(); }
    bool is_empty() const { return text_.is_empty(); }
    int64_t hash() const { return text_.hash(); }
    bool begins_with(const String& text) const { return text_.begins_with(text); }
    bool ends_with(const String& text) const { return text_.ends_with(text); }
    PackedByteArray to_utf8_buffer() const;

    bool operator==(const StringName& other) const { return text_ == other.text_; }
    bool operator==(const String& other) const { return text_ == other; }
    String operator+(const String& other) const { return text_ + other; }
    String operator+(const StringName& other) const { return text_ + other.text_; }

private:
    friend class String;

    String text_;
};

} // namespace godot
