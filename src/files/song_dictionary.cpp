/*
 * Judges whether a song can be saved or opened, and fills the open song from a stored one. The
 * live model and the dictionary form are checked separately but against the same rules, and both
 * end in one shared test of the contents rows. Loading has no failure path of its own, so a
 * dictionary has to pass its check before the model is filled from it.
 */
#include "files/song_dictionary.hpp"

#include "files/dictionary_reader.hpp"
#include "files/song_keys.hpp"
#include "files/song_repair.hpp"
#include "model/limits.hpp"
#include "model/model.hpp"

#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/variant.hpp>

using namespace godot;

namespace wh {
namespace {

constexpr const char* no_page = "The song has no page";
constexpr const char* ticks_not_positive = "The song's ticks per beat are not positive";

// Elements of any other type don't count as pages, so an array of nothing but numbers is as good
// as empty.
bool holds_a_dictionary(const Array& elements) {
    for (int64_t i = 0; i < elements.size(); ++i) {
        if (elements[i].get_type() == Variant::DICTIONARY) {
            return true;
        }
    }
    return false;
}

/// Its instruments and their lanes, each of which has a row on every page.
int64_t contents_row_owners(const DictionaryReader& song) {
    // One for the instrument itself and one for each lane: two instruments with 3 and 0 lanes give
    // 4 + 1 = 5.
    int64_t owners = 0;
    song.for_each("instruments", [&](const DictionaryReader& instrument) {
        owners = saturating_add(owners, 1 + instrument.array("control_change_graphs").size());
    });
    return owners;
}

// 5 owners on 4 pages need 20 rows, and exactly the limit still passes. The product saturates
// because a wrapped one could come out small and pass.
Failure check_contents_rows(int64_t owners, int64_t pages) {
    if (saturating_mul(owners, pages) <= limits::contents_rows) {
        return {};
    }
    return "The song has " + String::num_int64(owners) + " instruments and lanes on " +
           String::num_int64(pages) + " pages, which would take " +
           String::num_int64(saturating_mul(owners, pages)) + " rows of contents; a song may have " +
           String::num_int64(limits::contents_rows);
}

} // namespace

Failure check_open_song() {
    return check_song(model_state());
}

Failure check_song(const ModelState& song) {
    if (song.pages.empty()) {
        return no_page;
    }
    if (song.ticks_per_beat <= 0) {
        return ticks_not_positive;
    }
    int64_t owners = 0;
    for (const Instrument& instrument : song.instruments) {
        // Has to count as contents_row_owners does, or a song could pass when it is saved and be
        // refused when it is opened.
        owners += 1 + std::ssize(instrument.control_change_graphs);
    }
    return check_contents_rows(owners, std::ssize(song.pages));
}

Failure check_song_dictionary(const Dictionary& dictionary) {
    const DictionaryReader song(dictionary);
    if (song.value(file_version_key, current_file_version) != Variant(current_file_version)) {
        return "The file version is unknown";
    }
    if (!holds_a_dictionary(song.array(pages_key))) {
        return no_page;
    }
    if (song.whole(ticks_per_beat_key) <= 0) {
        return ticks_not_positive;
    }
    // Takes the length of the whole array, including elements that holds_a_dictionary ignores.
    return check_contents_rows(contents_row_owners(song), song.array(pages_key).size());
}

// Only the presence of the key matters, not the version it holds.
bool is_legacy_song_dictionary(const Dictionary& dictionary) {
    return !dictionary.has(file_version_key);
}

void read_song_dictionary(StoredSong& song) {
    const DictionaryReader stored(song.dictionary);
    song_keys(stored, model_state());
    // Where the rows were read straight from the file, the dictionary holds none of them.
    if (!stored.has(instrument_contents_key)) {
        // When read_song_file has fallen back to the engine's decoding, these lists are empty, and
        // moving them in regardless would wipe the rows that song_keys has just read.
        model_state().instrument_contents = InstrumentContentsTable(std::move(song.instrument_contents));
    }
    if (!stored.has(control_change_graph_contents_key)) {
        model_state().control_change_graph_contents =
            ControlChangeGraphContentsTable(std::move(song.control_change_graph_contents));
    }
    // The writer stores the counter beside the fields that song_keys visits, so it is restored
    // separately.
    edit_context().id_gen = stored.whole(id_counter_key);
    repair_song();
}

} // namespace wh
