// Typed reading of an engine dictionary that came from a file, and so may hold anything.
#pragma once

#include "editing/editing.hpp"
#include "model/limits.hpp"
#include "model/model.hpp"

#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <concepts>
#include <cstdint>

namespace wh {

/// As the engine converts, but defined for every float.
int64_t whole_number(const godot::Variant& value);

/// How a stored whole number becomes a field, wherever a song is read from.
inline void set_whole(EntityId& id, int64_t stored) {
    id = static_cast<EntityId>(stored);
}
template <std::integral T>
void set_whole(Relaxed<T>& field, int64_t stored, limits::Whole range) {
    field = static_cast<T>(range.admit(stored));
}

/// A value of another type is converted by the engine's rules. A missing key gives the fallback, or else
/// zero, false or nothing.
class DictionaryReader {
public:
    explicit DictionaryReader(const godot::Variant& dictionary)
        : dictionary_(dictionary.operator godot::Dictionary()) {}

    bool has(const char* key) const { return dictionary_.has(key); }
    godot::Variant value(const char* key, const godot::Variant& fallback = {}) const {
        return dictionary_.get(key, fallback);
    }
    godot::Array array(const char* key) const { return value(key).operator godot::Array(); }
    int64_t whole(const char* key, int64_t fallback = 0) const { return whole_number(value(key, fallback)); }

    /// Calls `visit` with a reader for each element of the array under `key`.
    void for_each(const char* key, auto visit) const {
        const godot::Array elements = array(key);
        for (int64_t i = 0, count = elements.size(); i < count; ++i) {
            visit(DictionaryReader(elements[i]));
        }
    }

    // The rest read into a field of the model, in the form that files/song_keys.hpp asks for.

    void operator()(const char* key, EntityId& id) const { set_whole(id, whole(key)); }

    template <std::integral T>
    void operator()(const char* key, Relaxed<T>& field, limits::Whole range = {},
                    int64_t fallback = 0) const {
        set_whole(field, whole(key, fallback), range);
    }

    void operator()(const char* key, Relaxed<bool>& field, bool fallback = false) const;
    void operator()(const char* key, Relaxed<float>& field, limits::Real range, float fallback = 0) const;
    void operator()(const char* key, Relaxed<Vec2>& field, limits::Real range) const;
    void operator()(const char* key, Text& field) const;
    void operator()(const char* key, IdList& ids) const;

    template <class Record>
    void operator()(const char* key, ModelList<Record>& records) const {
        for_each(key, [&](const DictionaryReader& element) { song_keys(element, records.push_back({})); });
    }

    /// A row is filled before it enters its table, which finds it by its keys.
    template <class Row, EntityId Row::*owner>
    void operator()(const char* key, ContentsTable<Row, owner>& rows) const {
        for_each(key, [&](const DictionaryReader& element) {
            Row row;
            song_keys(element, row);
            rows.push_back(std::move(row));
        });
    }

    void block(const char* key, auto& block) const { song_keys(DictionaryReader(value(key)), block); }

private:
    godot::Dictionary dictionary_;
};

} // namespace wh
