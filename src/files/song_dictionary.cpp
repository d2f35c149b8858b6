#include "files/song_dictionary.hpp"

#include "files/dictionary_reader.hpp"
#include "files/song_keys.hpp"
#include "files/song_repair.hpp"
#include "model/model.hpp"
#include "playback/engine_text.hpp"

#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/variant.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <map>
#include <type_traits>

using namespace godot;

namespace wh {
namespace {

constexpr const char* current_file_version = "11/12/25";

/// One engine string for each key, shared by all the records of a song, which otherwise would take twice the
/// memory.
class KeyPool {
public:
    const Variant& operator[](const char* key) { return keys_.try_emplace(key, key).first->second; }

private:
    std::map<const char*, Variant> keys_;
};

template <class T>
concept Aggregate = std::is_aggregate_v<T>;

/// The counterpart of DictionaryReader.
class DictionaryWriter {
public:
    DictionaryWriter(Dictionary& dictionary, KeyPool& keys) : dictionary_(dictionary), keys_(keys) {}

    void operator()(const char* key, auto& field, const auto&...) const {
        dictionary_[keys_[key]] = stored(field);
    }
    void block(const char* key, auto& block) const { (*this)(key, block); }

private:
    static Variant stored(const EntityId& id) { return static_cast<int64_t>(id); }
    static Variant stored(const Relaxed<bool>& flag) { return flag.get(); }
    static Variant stored(const Relaxed<int64_t>& number) { return number.get(); }
    static Variant stored(const Relaxed<uint64_t>& number) { return static_cast<int64_t>(number.get()); }
    static Variant stored(const Relaxed<float>& number) { return number.get(); }
    static Variant stored(const Relaxed<Vec2>& pair) { return Vector2(pair.get().x, pair.get().y); }
    static Variant stored(const Text& text) { return c_string_to_string(text); }

    Variant stored(std::ranges::random_access_range auto& list) const {
        Array array;
        array.resize(std::ssize(list));
        for (size_t i = 0; i < list.size(); ++i) {
            array[static_cast<int64_t>(i)] = stored(list[i]);
        }
        return array;
    }

    Variant stored(Aggregate auto& record) const {
        Dictionary dictionary;
        song_keys(DictionaryWriter(dictionary, keys_), record);
        return dictionary;
    }

    Dictionary& dictionary_;
    KeyPool& keys_;
};

bool holds_a_dictionary(const Array& elements) {
    for (int64_t i = 0; i < elements.size(); ++i) {
        if (elements[i].get_type() == Variant::DICTIONARY) {
            return true;
        }
    }
    return false;
}

} // namespace

void write_song_dictionary(Dictionary& dictionary) {
    dictionary[file_version_key] = current_file_version;
    dictionary[id_counter_key] = edit_context().id_gen;
    KeyPool keys;
    song_keys(DictionaryWriter(dictionary, keys), model_state());
}

Failure check_song_dictionary(const Dictionary& dictionary) {
    const DictionaryReader song(dictionary);
    if (song.value(file_version_key, current_file_version) != Variant(current_file_version)) {
        return "The file version is unknown";
    }
    if (!holds_a_dictionary(song.array(pages_key))) {
        return "The song has no page";
    }
    if (song.whole(ticks_per_beat_key) <= 0) {
        return "The song's ticks per beat are not positive";
    }
    return {};
}

bool is_legacy_song_dictionary(const Dictionary& dictionary) {
    return !dictionary.has(file_version_key);
}

void read_song_dictionary(const Dictionary& dictionary) {
    const DictionaryReader song(dictionary);
    song_keys(song, model_state());
    edit_context().id_gen = song.whole(id_counter_key);
    repair_song();
}

} // namespace wh
