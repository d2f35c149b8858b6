// What an Array and a Dictionary hold, for the parts of the core that walk through them.
#pragma once

#include <godot_cpp/variant/variant.hpp>

#include <array>
#include <list>
#include <span>
#include <vector>

namespace host {

struct DictionaryEntry {
    uint32_t hash; ///< key_hash of the key
    godot::Variant key;
    godot::Variant value;
};

const std::list<DictionaryEntry>& entries(const godot::Dictionary& dictionary);
const std::vector<godot::Variant>& elements(const godot::Array& array);

/// The hash by which dictionaries find a key: equal for keys that match, and seeded anew in each process,
/// so that no file can choose keys that collide.
uint32_t key_hash(const godot::Variant& key);
/// How many times the dictionaries of this thread have compared two keys of the same hash.
uint64_t dictionary_key_comparisons();

/// These take the blocks of strings, so that a key is looked at without being copied.
uint32_t text_hash(const godot::internal::Shared& text);
bool is_same_text(const godot::internal::Shared& a, const godot::internal::Shared& b);

bool is_text(const godot::Variant& value);
/// Equality as containers see it: a String matches a StringName, and NaN matches NaN, also within a
/// vector, a rectangle, a transform or a colour.
bool matches(const godot::Variant& a, const godot::Variant& b);

/// The numbers of a Vector2, Rect2, Transform2D or Color, in order; none for a value of any other type.
struct FloatComponents {
    std::array<double, 6> values{};
    size_t count = 0;

    std::span<const double> numbers() const { return std::span(values).first(count); }
};

FloatComponents float_components(const godot::Variant& value);

} // namespace host
