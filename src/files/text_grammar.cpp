#include "files/text_grammar.hpp"

#include <cstdlib>
#include <string>
#include <utility>

namespace wh {
namespace {

constexpr char next_line = '\x85';
constexpr char no_break_space = '\xA0';

bool is_blank(char byte) {
    return (byte >= '\t' && byte <= '\r') || byte == ' ' || byte == next_line || byte == no_break_space;
}

bool is_digit(char byte) {
    return byte >= '0' && byte <= '9';
}

bool is_identifier_byte(char byte) {
    return is_digit(byte) || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_';
}

bool is_word_byte(char byte) {
    return !is_blank(byte);
}

TextSpan take_while(TextSpan text, size_t& position, bool (*accepts)(char)) {
    const size_t start = position;
    while (position < text.size() && accepts(text[position])) {
        ++position;
    }
    return text.substr(start, position - start);
}

bool take(TextSpan text, size_t& position, char byte) {
    if (position >= text.size() || text[position] != byte) {
        return false;
    }
    ++position;
    return true;
}

/// A separator has to be followed by something.
bool take_separator(TextSpan text, size_t& position, char byte) {
    return position + 1 < text.size() && take(text, position, byte);
}

/// The text from just after an opening bracket to its partner. Without one, the last byte stands in for it.
TextSpan take_inner_text(TextSpan text, size_t& position, char opening, char closing) {
    const size_t start = position;
    for (size_t open = 1; open > 0 && position < text.size(); ++position) {
        if (text[position] == opening) {
            ++open;
        } else if (text[position] == closing) {
            --open;
        }
    }
    return text.substr(start, position > start ? position - start - 1 : 0);
}

std::vector<TextPair> take_object_body(TextSpan text, size_t& position, int depth) {
    size_t inner_position = 0;
    return song_text_parse_pairs(take_inner_text(text, position, '{', '}'), inner_position, depth + 1);
}

std::vector<TextValue> take_list_body(TextSpan text, size_t& position, int depth) {
    const TextSpan inner = take_inner_text(text, position, '[', ']');
    std::vector<TextValue> items;
    for (size_t inner_position = 0; inner_position < inner.size();) {
        TextValue item;
        if (!song_text_parse_value(inner, inner_position, item, depth + 1)) {
            break;
        }
        items.push_back(std::move(item));
    }
    return items;
}

bool take_named_number(TextSpan text, size_t& position, TextKey& key) {
    return song_text_parse_identifier(text, position, key.name) && take_separator(text, position, ':') &&
           song_text_parse_number(text, position, key.number);
}

/// What stands between the first "#" of an object and its body.
bool take_object_keys(TextSpan text, size_t& position, TextValue& value) {
    if (take(text, position, '#')) {
        value.kind = TextValue::Kind::DoublyKeyedObject;
        return take_named_number(text, position, value.first_key) && take_separator(text, position, ',') &&
               take_named_number(text, position, value.second_key);
    }
    value.kind = TextValue::Kind::NumberedObject;
    return song_text_parse_number(text, position, value.first_key.number);
}

} // namespace

uint64_t leading_number(TextSpan text) {
    constexpr int decimal = 10;
    // The copy supplies the terminator that a span lacks.
    return std::strtoull(std::string(text).c_str(), nullptr, decimal);
}

bool song_text_parse_identifier(TextSpan text, size_t& position, TextSpan& identifier) {
    identifier = take_while(text, position, is_identifier_byte);
    return position < text.size();
}

bool song_text_parse_number(TextSpan text, size_t& position, uint64_t& number) {
    number = leading_number(take_while(text, position, is_digit));
    return position < text.size();
}

bool song_text_parse_value(TextSpan text, size_t& position, TextValue& value, int depth) {
    if (depth > max_text_depth) {
        return false;
    }
    take_while(text, position, is_blank);
    const size_t start = position;
    if (take(text, position, '{')) {
        value.kind = TextValue::Kind::Object;
        value.pairs = take_object_body(text, position, depth);
    } else if (take(text, position, '[')) {
        value.kind = TextValue::Kind::List;
        value.items = take_list_body(text, position, depth);
    } else if (take(text, position, '#')) {
        if (!take_object_keys(text, position, value) || !take_separator(text, position, '{')) {
            return false;
        }
        value.pairs = take_object_body(text, position, depth);
    } else {
        value.kind = TextValue::Kind::Word;
        take_while(text, position, is_word_byte);
    }
    value.text = text.substr(start, position - start);
    return true;
}

bool song_text_parse_pair(TextSpan text, size_t& position, TextPair& pair, int depth) {
    take_while(text, position, is_blank);
    return song_text_parse_identifier(text, position, pair.key) && take_separator(text, position, '=') &&
           song_text_parse_value(text, position, pair.value, depth);
}

std::vector<TextPair> song_text_parse_pairs(TextSpan text, size_t& position, int depth) {
    std::vector<TextPair> pairs;
    while (position < text.size()) {
        TextPair pair;
        if (!song_text_parse_pair(text, position, pair, depth)) {
            break;
        }
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

} // namespace wh
