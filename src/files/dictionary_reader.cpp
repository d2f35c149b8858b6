/*
 * Turns loosely typed dictionary values into model fields, replacing a value that does not fit
 * instead of reporting it.
 */
#include "files/dictionary_reader.hpp"

#include "common/engine_text.hpp"

#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/vector2.hpp>

using namespace godot;

namespace wh {

int64_t whole_number(const Variant& value) {
    if (value.get_type() == Variant::FLOAT) {
        // Casting a float beyond the integer range is undefined in C++, so it saturates: 1e30
        // gives the largest `int64_t`.
        return saturating_cast<int64_t>(static_cast<double>(value));
    }
    return static_cast<int64_t>(value);
}

void DictionaryReader::operator()(const char* key, Relaxed<bool>& field, bool fallback) const {
    field = static_cast<bool>(value(key, fallback));
}

void DictionaryReader::operator()(const char* key, Relaxed<float>& field, limits::Real range,
                                  float fallback) const {
    const double number = value(key, fallback);
    // Tested as a double, before narrowing. A number out of range is not moved to the nearest
    // bound: with a range of 0 to 1, 1.5 gives the fallback.
    field = range.contains(number) ? static_cast<float>(number) : fallback;
}

void DictionaryReader::operator()(const char* key, Relaxed<Vec2>& field, limits::Real range) const {
    const Vector2 pair = value(key);
    // One coordinate out of range resets both.
    field = range.contains(pair.x) && range.contains(pair.y) ? Vec2{pair.x, pair.y} : Vec2{};
}

void DictionaryReader::operator()(const char* key, Text& field) const {
    // The engine would turn null into "<null>".
    const Variant stored = value(key);
    const String text = stored.get_type() == Variant::NIL ? Variant(String()) : stored;
    field = string_to_c_string(text);
}

void DictionaryReader::operator()(const char* key, IdList& ids) const {
    const Array elements = array(key);
    for (int64_t i = 0; i < elements.size(); ++i) {
        // Appends to what `ids` already holds.
        ids.push_back(static_cast<EntityId>(whole_number(elements[i])));
    }
}

} // namespace wh
