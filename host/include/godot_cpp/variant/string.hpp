// Text as a sequence of code points. Copies share their characters until one of them changes.
#pragma once

#include <godot_cpp/core/shared_block.hpp>
#include <godot_cpp/variant/char_string.hpp>

namespace godot {

class NodePath;
class PackedByteArray;
class PackedStringArray;
class StringName;
class Variant;

class String {
public:
    String() = default;
    /// Reads Latin-1; see utf8().
    String(const char* latin1);
    String(const char32_t* text);
    String(const StringName& name);
    String(const NodePath& path);

    /// Stops at a NUL. A malformed sequence is reported and becomes U+FFFD.
    static String utf8(const char* bytes, int64_t length = -1);
    static String chr(int64_t code_point);
    /// Rounds to at most `decimals` places and drops trailing zeros, all but the one of a whole number.
    static String num(double number, int64_t decimals = -1);
    static String num_int64(int64_t number, int64_t base = 10, bool capitalize_hex = false);

    CharString utf8() const;
    PackedByteArray to_utf8_buffer() const;

    int64_t length() const;
    bool is_empty() const { return length() == 0; }
    int64_t hash() const;
    const char32_t& operator[](int64_t index) const;
    const char32_t* ptr() const;

    int64_t find(const String& what, int64_t from = 0) const;
    int64_t rfind(const String& what, int64_t from = -1) const;
    bool contains(const String& what) const { return find(what) >= 0; }
    bool begins_with(const String& text) const;
    bool ends_with(const String& text) const;
    /// Against a pattern with the wildcards * and ?.
    bool match(const String& pattern) const;

    String substr(int64_t from, int64_t length = -1) const;
    String left(int64_t length) const;
    String strip_edges(bool left = true, bool right = true) const;
    String trim_prefix(const String& prefix) const;
    String replace(const String& what, const String& with) const;
    String repeat(int64_t count) const;
    /// These two know the letters of Latin-1 only.
    String to_lower() const;
    String to_upper() const;

    PackedStringArray split(const String& delimiter = String(), bool allow_empty = true,
                            int64_t maxsplit = 0) const;
    String join(const PackedStringArray& parts) const;
    int64_t get_slice_count(const String& delimiter) const;
    String get_slice(const String& delimiter, int64_t slice) const;

    /// As printf, with one value or an Array of them: %s %c %d %x %X %f %%.
    String operator%(const Variant& values) const;

    bool is_valid_int() const;
    bool is_valid_float() const;
    int64_t to_int() const;
    double to_float() const;

    String get_extension() const;
    String get_basename() const;
    String get_file() const;
    String get_base_dir() const;
    String path_join(const String& file) const;
    String simplify_path() const;
    bool is_absolute_path() const;
    bool is_relative_path() const { return !is_absolute_path(); }

    bool operator==(const String& other) const;
    bool operator==(const StringName& other) const;
    bool operator==(const char* other) const { return *this == String(other); }
    bool operator<(const String& other) const;
    String operator+(const String& other) const;
    String operator+(const StringName& other) const { return *this + String(other); }
    /// Not const, as in the engine's binding: a literal after a const String is ambiguous.
    String operator+(const char* other) { return *this + String(other); }
    String& operator+=(const String& other);
    String& operator+=(const char* other) { return *this += String(other); }
    String& operator+=(char32_t code_point);

private:
    friend struct internal::Access;

    internal::Shared data_;
};

String operator+(const char* left, const String& right);
String itos(int64_t number);

} // namespace godot
