// Songs go straight between the model and the bytes of their file. These check them against the song
// dictionary that the engine builds, stores and decodes: the same bytes, and the same song.

#include "common/engine_text.hpp"
#include "files/disk.hpp"
#include "files/song_dictionary.hpp"
#include "files/song_file.hpp"
#include "files/song_keys.hpp"
#include "fixture.hpp"

#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/string_name.hpp>
#include <godot_cpp/variant/typed_array.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <cmath>
#include <cstring>
#include <span>

namespace wh::test {
namespace {

// Separates records, which are written key by key, from lists and single values when an overload
// of `stored` is chosen.
template <class T>
concept Aggregate = std::is_aggregate_v<T>;

/// Builds the song dictionary from the model, a dictionary for each record.
class DictionaryWriter {
public:
    // Keeps a reference, so the dictionary must outlive the writer.
    explicit DictionaryWriter(Dictionary& dictionary) : dictionary_(dictionary) {}

    // `song_keys` calls this for each key of a record. Further arguments are accepted and ignored,
    // as writing has no use for them. The order of the calls matters: a Dictionary keeps the order
    // of insertion, which shows in the bytes.
    void operator()(const char* key, auto& field, const auto&...) const { dictionary_[key] = stored(field); }
    // A block is stored like any other field, under its own key.
    void block(const char* key, auto& block) const { (*this)(key, block); }

private:
    static Variant stored(const EntityId& id) { return static_cast<int64_t>(id); }
    static Variant stored(const Relaxed<bool>& flag) { return flag.get(); }
    static Variant stored(const Relaxed<int64_t>& number) { return number.get(); }
    // A Variant holds integers as signed 64-bit numbers, so an unsigned value is stored by its
    // bits.
    static Variant stored(const Relaxed<uint64_t>& number) { return static_cast<int64_t>(number.get()); }
    // Widened to double without rounding back: 0.1f is stored as about 0.100000001, not as 0.1.
    static Variant stored(const Relaxed<float>& number) { return number.get(); }
    static Variant stored(const Relaxed<Vec2>& pair) { return Vector2(pair.get().x, pair.get().y); }
    static Variant stored(const Text& text) { return c_string_to_string(text); }

    // An empty list still gives an empty array, so its key is not missing from the file.
    static Variant stored(std::ranges::random_access_range auto& list) {
        Array array;
        for (auto& element : list) {
            array.push_back(stored(element));
        }
        return array;
    }

    // Starts a writer on a dictionary of its own, whose fields come back to these overloads. This
    // recursion is how lists of records within records are built.
    static Variant stored(Aggregate auto& record) {
        Dictionary dictionary;
        song_keys(DictionaryWriter(dictionary), record);
        return dictionary;
    }

    Dictionary& dictionary_;
};

// The version and the id counter go in before the model, since the result is compared byte by byte
// and a different order would fail. Callers then set the key in which their kind of file differs.
Dictionary song_dictionary() {
    Dictionary dictionary;
    dictionary[file_version_key] = current_file_version;
    dictionary[id_counter_key] = edit_context().id_gen;
    song_keys(DictionaryWriter(dictionary), model_state());
    return dictionary;
}

/// What `store_var` writes for the value.
std::string stored_bytes(const Variant& value) {
    const PackedByteArray encoded = UtilityFunctions::var_to_bytes(value);
    // The length stands in front as 32 bits, copied in the byte order of the machine, so the
    // comparison with a file needs a little-endian one.
    const auto length = static_cast<uint32_t>(encoded.size());
    std::string bytes(reinterpret_cast<const char*>(&length), sizeof length);
    return bytes.append(reinterpret_cast<const char*>(encoded.ptr()), static_cast<size_t>(encoded.size()));
}

/// Fills the song from what was read, as a load does.
void take_song(StoredSong& stored) {
    {
        const WriteLock lock;
        // Keys that a file lacks leave their fields alone. Without the reset, those would keep the
        // values of the song that was open before.
        reset_song_to_defaults();
        read_song_dictionary(stored);
    }
    // Called once the block above has released the lock.
    finish_song_load();
}

struct SongBytes : FilesTest {
    /// Saves the open song, to a path of its own and as the autosave, and expects the bytes of its
    /// dictionary.
    void expect_saved_as_its_dictionary() {
        const String file = path("song ü.wh");
        Dictionary expected = song_dictionary();
        // The file names the path it is being saved to, whatever path the song had until then.
        expected[song_path_key] = file;
        ASSERT_TRUE(files->save_song(file, false));
        EXPECT_EQ(get("song ü.wh"), stored_bytes(expected));

        current_song_path_set("/elsewhere/Lied ♯.wh");
        Dictionary autosaved = song_dictionary();
        // Read just before the autosave, so that it is the state the autosave sees.
        autosaved[unsaved_changes_key] = has_unsaved_changes();
        files->auto_save();
        EXPECT_EQ(get("user/autosave.wh"), stored_bytes(autosaved));
    }

    /// Everything of the open song that a file holds, or that a load derives from it.
    static std::string loaded_song() {
        // The values are compared as bytes, so a NaN matches itself, which `==` would deny.
        return snapshot() + stored_bytes(song_dictionary()) + std::to_string(edit_context().id_gen);
    }

    /// Reads the file straight and through its dictionary, and expects the same song of both.
    void expect_the_same_song_both_ways(const String& file, bool is_straight) {
        StoredSong straight;
        ASSERT_FALSE(read_song_file(file, straight));
        // Contents that were read straight are not in the dictionary. If the key is there, the
        // reader has left these rows to the dictionary, which is what a false `is_straight`
        // expects.
        EXPECT_EQ(straight.dictionary.has(instrument_contents_key), !is_straight);
        take_song(straight);
        // Has to be taken now, because the second load replaces the song.
        const std::string song_read_straight = loaded_song();

        // Only the dictionary is filled here, so the whole song comes from it. Both loads go
        // through `take_song`, and only the source of the rows differs.
        StoredSong decoded;
        ASSERT_FALSE(read_dictionary_file(file, decoded.dictionary));
        take_song(decoded);
        EXPECT_EQ(loaded_song(), song_read_straight);
    }

    void load_fixture(const char* name) {
        ASSERT_TRUE(files->load_song(put(name, fixture_bytes(name)), false));
    }
};

TEST_F(SongBytes, TheFixturesSaveAndLoadAsTheirDictionaries) {
    for (const char* name : {"current.wh", "older.wh"}) {
        SCOPED_TRACE(name);
        load_fixture(name);
        expect_saved_as_its_dictionary();
        // Reads the file that the call above has just saved, so the two stay in this order.
        expect_the_same_song_both_ways(path("song ü.wh"), true);
    }
}

/// The songs that real MIDI files give, as a user imports and then saves them.
TEST_F(SongBytes, RealSongsSaveAndLoadAsTheirDictionaries) {
    const fs::path real_files = "/usr/share/games/openttd/baseset/openmsx";
    size_t songs = 0;
    // The iterator throws if the folder is missing, so the test needs these files installed.
    for (const auto& entry : fs::directory_iterator(real_files)) {
        if (entry.path().extension() != ".mid") {
            continue;
        }
        SCOPED_TRACE(entry.path());
        ASSERT_TRUE(files->import_midi(String::utf8(entry.path().c_str())));
        // Whatever the import reported is dropped; only its success counts here.
        take_errors();
        expect_saved_as_its_dictionary();
        expect_the_same_song_both_ways(path("song ü.wh"), true);
        ++songs;
    }
    // Without this, a folder holding no MIDI files would let the test pass without checking a
    // song.
    EXPECT_GT(songs, 20);
}

TEST_F(SongBytes, ALargeSongOfOddValuesSavesAndLoadsAsItsDictionary) {
    load_fixture("current.wh");
    ModelState& song = model_state();
    // Many chunks of the file, and a text longer than one.
    constexpr int64_t note_count = 20'000;
    for (int64_t i = 0; i < note_count; ++i) {
        // Notes go in turn to the first two contents, with pitches from 40 to 89 and lengths from
        // 1 to 300.
        song.instrument_contents[i % 2].notes.push_back(
            {new_entity_id(), i * 5, 40 + i % 50, 1 + i % 300, 90});
    }
    // Letters of more than one byte stand at both ends of the long name.
    song.pages[0].name = "Vorspiel ♯ü " + std::string(200'000, 'x') + " ♭";
    // Goes to the edges of its fields and beyond: a length of 5 * 2^32 does not fit into 32 bits.
    const Note wide{0x7F00'0000, -limits::highest_int32, -0x8000, int64_t{5} << 32, highest_midi_value};
    song.instrument_contents[1].notes.push_back(wide);
    song.control_change_graph_contents[0].changes.push_back({new_entity_id(), -7, 0});
    // Also beyond 32 bits, so the counter must be written in the engine's wider form for integers.
    edit_context().id_gen = int64_t{0xFFFF'FFFF} + 5;
    song.global_bpm = 0.1f;
    song.grid.swing_amount = NAN;
    // Below the smallest normal float, about 1.2e-38, so it is lost wherever such values are
    // flushed to zero.
    song.synth.master_volume = 1e-40f;
    song.pan_zoom.view_matrix_translation = Vec2{-1.5e10f, 0.3f};
    song.soundfont_path = "/sons/Flûte ♯.sf2";

    expect_saved_as_its_dictionary();
    expect_the_same_song_both_ways(path("song ü.wh"), true);
}

/// Rows that the editor does not write, which are read as the engine decodes them: some straight, the rest
/// through the dictionary.
TEST_F(SongBytes, RowsOfAnyOtherFormReadAsTheirDictionaries) {
    Dictionary keyed_by_names;
    // The keys are StringNames instead of Strings. A Dictionary treats both as the same key, so
    // the straight reader has to do so too.
    keyed_by_names[StringName("song_pos")] = 7;
    keyed_by_names[StringName("pitch")] = 61;
    Dictionary odd_keys;
    // A key that is no text and a nested value under an unknown key. Both must be passed over by
    // their exact size, or the rest of the row is read from the wrong place.
    odd_keys[1] = 9;
    odd_keys["velocity"] = 5;
    odd_keys["colour"] = Array::make(1, "two", Vector2(3, 4));
    Dictionary reversed;
    for (const char* key : {"velocity", "length", "pitch", "song_pos", "id"}) {
        // The same keys as a note has, but in another order, so a reader can't count on the usual
        // one.
        reversed[key] = 12;
    }
    Dictionary other_key;
    other_key["s\xC3\xB3ng_pos"] = 4;
    Dictionary unknown_kind;
    // A value of a kind that the straight reader does not handle, even under a key that no note
    // has; the row is then left to the dictionary.
    unknown_kind["colour"] = Color(1, 0, 0);

    const auto note = [](const char* key) { return std::vector<Variant>{"notes", 0, key}; };
    // Each case holds a route within the first row, the value to put there, and whether the rows
    // are still read straight. Values of the wrong type, such as 91.0 or "64x" for an integer,
    // are; contents of another shape, such as a number in place of a note, are not.
    const std::tuple<std::vector<Variant>, Variant, bool> cases[] = {
        {note("length"), 91.0, true},
        {note("length"), 1e300, true},
        {note("pitch"), "64x", true},
        {note("velocity"), true, true},
        {note("id"), Variant(), true},
        {note("song_pos"), Vector2(5, 6), true},
        {note("song_pos"), int64_t{1} << 40, true},
        {{"instrument_id"}, 3.0, true},
        {{"notes", 0}, keyed_by_names, true},
        {{"notes", 0}, odd_keys, true},
        {{"notes", 0}, reversed, true},
        {{"notes", 0}, other_key, false},
        {{"notes", 0}, unknown_kind, false},
        {{"notes", 0}, 7, false},
        {{"notes"}, 5, false},
        {{"notes"}, TypedArray<int64_t>(), false},
    };
    for (const auto& [route, value, is_straight] : cases) {
        SCOPED_TRACE(testing::PrintToString(route));
        Dictionary stored;
        ASSERT_FALSE(read_dictionary_file(put("current.wh", fixture_bytes("current.wh")), stored));
        Variant target = Array(stored[instrument_contents_key])[0];
        // Stops one step early, because the value is set through its container. For {"notes"} the
        // loop does not run, and the container is the row itself.
        for (const Variant& step : std::span(route).first(route.size() - 1)) {
            target = target.get_type() == Variant::ARRAY ? Array(target)[step] : Dictionary(target)[step];
        }
        // Both are handles to what `stored` holds.
        if (target.get_type() == Variant::ARRAY) {
            Array array = target;
            array[route.back()] = value;
        } else {
            Dictionary dictionary = target;
            dictionary[route.back()] = value;
        }
        ASSERT_FALSE(write_dictionary_file(path("changed.wh"), stored));
        expect_the_same_song_both_ways(path("changed.wh"), is_straight);
    }
}

TEST_F(SongBytes, AKeyTwiceInTheBytesKeepsItsLaterValue) {
    // Both names have eight letters, so that one can take the place of the other.
    std::string bytes = fixture_bytes("current.wh");
    // Searching from this key on makes sure that the name replaced belongs to a row.
    const size_t rows = bytes.find(instrument_contents_key);
    // One note now has "song_pos" twice and no "velocity".
    bytes.replace(bytes.find("velocity", rows), std::strlen("velocity"), "song_pos");
    expect_the_same_song_both_ways(put("twice.wh", bytes), true);
    // The missing velocity reads as 0, which shows that the bytes really were changed. All notes
    // are searched, since the new position may have moved the note.
    EXPECT_TRUE(std::ranges::any_of(notes(), [](const Note& note) { return note.velocity == 0; }));
}

TEST_F(SongBytes, ACountOfRowsBeyondTheFileIsRefusedWithoutMakingRoomForThem) {
    Dictionary row;
    row["notes"] = Array();
    Dictionary stored;
    // Version, page and ticks are in order, so the only thing left to refuse is the count.
    stored[file_version_key] = current_file_version;
    stored[pages_key] = Array::make(Dictionary());
    stored[ticks_per_beat_key] = 96;
    stored[instrument_contents_key] = Array::make(row);
    std::string bytes = stored_bytes(stored);
    const std::string empty_notes = hex("05000000 6e6f7465 73000000 1c000000 00000000");
    // The last four bytes of the pattern are the count of rows. It becomes 2,147,483,647, lowest
    // byte first, although no row follows.
    bytes.replace(bytes.find(empty_notes) + empty_notes.size() - 4, 4, hex("ffffff7f"));

    // Makes the open song differ from a new one, so a load that had already reset it would be
    // noticed.
    add_note(0);
    const std::string before = open_song();
    EXPECT_FALSE(files->load_song(put("huge.wh", bytes), false));
    EXPECT_THAT(take_errors(), Contains(HasSubstr("damaged")));
    EXPECT_EQ(open_song(), before);
}

} // namespace
} // namespace wh::test
