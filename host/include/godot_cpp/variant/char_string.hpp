// The bytes of an encoded String.
#pragma once

#include <godot_cpp/core/defs.hpp>

#include <string>

namespace godot {

class CharString {
public:
    /// Ends in a NUL, and lives as long as this object.
    const char* get_data() const { return bytes_.c_str(); }
    int64_t length() const { return static_cast<int64_t>(bytes_.size()); }

private:
    friend class String;

    std::string bytes_;
};

} // namespace godot
