// The way from one node to another: names between slashes, from the root if it starts with one.
#pragma once

#include <godot_cpp/variant/string_name.hpp>

namespace godot {

class NodePath {
public:
    NodePath() = default;
    NodePath(const String& text) : text_(text) {}
    NodePath(const char* latin1) : text_(latin1) {}

    bool is_empty() const { return text_.is_empty(); }
    bool is_absolute() const { return text_.begins_with("/"); }
    bool operator==(const NodePath& other) const { return text_ == other.text_; }

private:
    friend class String;

    String text_;
};

} // namespace godot
