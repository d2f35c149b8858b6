// The grammar of the song text format: key=value pairs, whose values nest.
//
//   word   any bytes up to a blank        list     [value value ...]
//   object {key=value ...}                numbered #7{...}     doubly keyed ##page:1,instrument:7{...}
//
// Brackets are matched by counting; there is no quoting. Each rule advances `position`, and when it fails
// leaves it where it stopped. No rule reads outside its span, and the results point into that span.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace wh {

using TextSpan = std::string_view;

struct TextPair;

/// The number of a numbered object, or one of the two named numbers of a doubly keyed one.
struct TextKey {
    TextSpan name;
    uint64_t number = 0;
};

struct TextValue {
    enum class Kind { Word, List, Object, NumberedObject, DoublyKeyedObject };

    Kind kind = Kind::Word;
    TextSpan text; ///< All of the value's bytes, brackets included.
    TextKey first_key;
    TextKey second_key;
    std::vector<TextValue> items; ///< Of a list.
    std::vector<TextPair> pairs;  ///< Of the three kinds of object.
};

struct TextPair {
    TextSpan key;
    TextValue value;
};

/// A value inside more brackets than this fails, so that no text can exhaust the stack.
constexpr int max_text_depth = 64;

/// Letters, digits and "_", possibly none. Fails if they run to the end of the span.
bool song_text_parse_identifier(TextSpan text, size_t& position, TextSpan& identifier);

/// Digits, possibly none, which reads as 0. Fails if they run to the end of the span.
bool song_text_parse_number(TextSpan text, size_t& position, uint64_t& number);

bool song_text_parse_value(TextSpan text, size_t& position, TextValue& value, int depth = 0);
bool song_text_parse_pair(TextSpan text, size_t& position, TextPair& pair, int depth = 0);

/// The pairs up to the end of the span, or up to the first that fails.
std::vector<TextPair> song_text_parse_pairs(TextSpan text, size_t& position, int depth = 0);

/// The decimal number that `text` begins with, or 0. A negative one wraps round, and one too large saturates.
uint64_t leading_number(TextSpan text);

} // namespace wh
