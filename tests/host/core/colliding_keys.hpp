// Keys that a hash which a file could foresee would give one hash: texts whose h * 33 + c hashes agree,
// dictionaries of one size, integers whose two halves are the same. A song file of thousands of them is
// what a dictionary must decode in time in proportion to its size.
#pragma once

#include <godot_cpp/variant/variant.hpp>

#include <cstdint>
#include <functional>
#include <string>

namespace host::testing {

/// Texts of `pairs` pairs, each "Ab" or "BA": 65 * 33 + 98 = 66 * 33 + 65, so all 2^pairs of them collide.
inline godot::Variant colliding_text(int64_t index, int pairs) {
    std::string text;
    for (int pair = 0; pair < pairs; ++pair) {
        text += index >> pair & 1 ? "BA" : "Ab";
    }
    return godot::String(text.c_str());
}

inline godot::Variant colliding_dictionary(int64_t index) {
    godot::Dictionary key;
    key[index] = index;
    return key;
}

inline godot::Variant colliding_integer(int64_t index) {
    return index << 32 | index;
}

struct CollidingKeys {
    const char* name;
    std::function<godot::Variant(int64_t index)> key;
};

/// Enough pairs for a million distinct texts.
constexpr int colliding_text_pairs = 20;

inline const CollidingKeys colliding_keys[] = {
    {"texts", [](int64_t index) { return colliding_text(index, colliding_text_pairs); }},
    {"dictionaries", colliding_dictionary},
    {"integers", colliding_integer},
};

/// A dictionary of `count` keys of one kind, each holding its index.
inline godot::Dictionary dictionary_of_colliding_keys(const CollidingKeys& keys, int64_t count) {
    godot::Dictionary dictionary;
    for (int64_t index = 0; index < count; ++index) {
        dictionary[keys.key(index)] = index;
    }
    return dictionary;
}

} // namespace host::testing
