// Searching, cutting and splitting a String, and taking a path apart.

#include "core/text.hpp"

#include <godot_cpp/variant/packed_string_array.hpp>

#include <algorithm>

namespace godot {
namespace {

using host::code_points;
using host::from_code_points;

constexpr size_t npos = std::u32string_view::npos;
constexpr char32_t case_distance = U'a' - U'A';

int64_t to_index(size_t position) {
    return position == npos ? -1 : static_cast<int64_t>(position);
}

bool is_upper(char32_t letter) {
    return (letter >= U'A' && letter <= U'Z') || (letter >= U'À' && letter <= U'Þ' && letter != U'×');
}

String map_letters(const String& text, char32_t (*map)(char32_t)) {
    std::u32string mapped(code_points(text));
    std::ranges::transform(mapped, mapped.begin(), map);
    return from_code_points(mapped);
}

bool matches_pattern(std::u32string_view text, std::u32string_view pattern) {
    if (pattern.empty()) {
        return text.empty();
    }
    if (pattern.front() == U'*') {
        return matches_pattern(text, pattern.substr(1)) ||
               (!text.empty() && matches_pattern(text.substr(1), pattern));
    }
    return !text.empty() &&
           (pattern.front() == U'?' ? text.front() != U'.' : text.front() == pattern.front()) &&
           matches_pattern(text.substr(1), pattern.substr(1));
}

int64_t last_separator(const String& path) {
    return to_index(code_points(path).find_last_of(U"/\\"));
}

/// The dot before the extension, or -1.
int64_t extension_dot(const String& path) {
    const int64_t dot = path.rfind(".");
    return dot > last_separator(path) ? dot : -1;
}

/// The length of a leading "res://", "C:/" or "/".
int64_t root_length(const String& path) {
    for (const String mark : {"://", ":/", ":\\"}) {
        if (const int64_t position = path.find(mark); position >= 0) {
            return position + mark.length();
        }
    }
    return path.begins_with("/") || path.begins_with("\\") ? 1 : 0;
}

} // namespace

int64_t String::find(const String& what, int64_t from) const {
    return from < 0 || what.is_empty() ? -1 : to_index(code_points(*this).find(code_points(what), from));
}

int64_t String::rfind(const String& what, int64_t from) const {
    return what.is_empty() ? -1
                           : to_index(code_points(*this).rfind(code_points(what), from < 0 ? npos : from));
}

bool String::begins_with(const String& text) const {
    return code_points(*this).starts_with(code_points(text));
}

bool String::ends_with(const String& text) const {
    return code_points(*this).ends_with(code_points(text));
}

bool String::match(const String& pattern) const {
    return !is_empty() && matches_pattern(code_points(*this), code_points(pattern));
}

String String::substr(int64_t from, int64_t count) const {
    if (from < 0 || from >= length() || count < -1) {
        return {};
    }
    return from_code_points(code_points(*this).substr(from, count < 0 ? npos : count));
}

String String::left(int64_t count) const {
    return substr(0, count < 0 ? std::max<int64_t>(length() + count, 0) : count);
}

String String::strip_edges(bool left, bool right) const {
    std::u32string_view text = code_points(*this);
    while (left && !text.empty() && text.front() <= U' ') {
        text.remove_prefix(1);
    }
    while (right && !text.empty() && text.back() <= U' ') {
        text.remove_suffix(1);
    }
    return from_code_points(text);
}

String String::trim_prefix(const String& prefix) const {
    return begins_with(prefix) ? substr(prefix.length()) : *this;
}

String String::replace(const String& what, const String& with) const {
    return contains(what) ? with.join(split(what)) : *this;
}

String String::repeat(int64_t count) const {
    String repeated;
    for (; count > 0; --count) {
        repeated += *this;
    }
    return repeated;
}

String String::to_lower() const {
    return map_letters(*this, [](char32_t letter) -> char32_t {
        return is_upper(letter) ? letter + case_distance : letter;
    });
}

String String::to_upper() const {
    return map_letters(*this, [](char32_t letter) -> char32_t {
        return is_upper(letter - case_distance) ? letter - case_distance : letter;
    });
}

PackedStringArray String::split(const String& delimiter, bool allow_empty, int64_t maxsplit) const {
    PackedStringArray parts;
    for (int64_t from = 0;;) {
        int64_t end = delimiter.is_empty() && from + 1 < length() ? from + 1 : find(delimiter, from);
        if (end < 0 || (maxsplit > 0 && parts.size() == maxsplit && (allow_empty || end > from))) {
            end = length();
        }
        if (allow_empty || end > from) {
            parts.push_back(substr(from, end - from));
        }
        if (end == length()) {
            return parts;
        }
        from = end + delimiter.length();
    }
}

String String::join(const PackedStringArray& parts) const {
    String joined;
    for (int64_t index = 0; index < parts.size(); ++index) {
        joined += index == 0 ? parts[index] : *this + parts[index];
    }
    return joined;
}

int64_t String::get_slice_count(const String& delimiter) const {
    return is_empty() || delimiter.is_empty() ? 0 : split(delimiter).size();
}

String String::get_slice(const String& delimiter, int64_t slice) const {
    if (slice < 0 || delimiter.is_empty()) {
        return {};
    }
    if (!contains(delimiter)) {
        return *this;
    }
    const PackedStringArray slices = split(delimiter);
    return slice < slices.size() ? slices[slice] : String();
}

String String::get_extension() const {
    const int64_t dot = extension_dot(*this);
    return dot < 0 ? String() : substr(dot + 1);
}

String String::get_basename() const {
    return substr(0, extension_dot(*this));
}

String String::get_file() const {
    return substr(last_separator(*this) + 1);
}

String String::get_base_dir() const {
    return substr(0, std::max(root_length(*this), last_separator(*this)));
}

String String::path_join(const String& file) const {
    return is_empty() || ends_with("/") || file.begins_with("/") ? *this + file : *this + "/" + file;
}

String String::simplify_path() const {
    const int64_t root = root_length(*this);
    PackedStringArray kept;
    for (const String& part : substr(root).replace("\\", "/").split("/", false)) {
        if (part == ".." && !kept.is_empty() && kept[kept.size() - 1] != "..") {
            kept.remove_at(kept.size() - 1);
        } else if (part != ".") {
            kept.push_back(part);
        }
    }
    return substr(0, root) + String("/").join(kept);
}

bool String::is_absolute_path() const {
    return root_length(*this) > 0;
}

} // namespace godot
