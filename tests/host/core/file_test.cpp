#include "core/containers.hpp"
#include "core/variant_codec.hpp"
#include "host/core/colliding_keys.hpp"
#include "host/core/core_test.hpp"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/variant/typed_array.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include <map>

using namespace godot;

namespace {

class Files : public CoreTest {
protected:
    static PackedByteArray stored(const Variant& value) {
        EXPECT_TRUE(FileAccess::open("user://value", FileAccess::WRITE)->store_var(value));
        return FileAccess::get_file_as_bytes("user://value");
    }

    static Variant load(const String& path) { return FileAccess::open(path, FileAccess::READ)->get_var(); }
};

Dictionary dictionary_of(std::initializer_list<std::pair<Variant, Variant>> entries) {
    Dictionary dictionary;
    for (const auto& [key, value] : entries) {
        dictionary[key] = value;
    }
    return dictionary;
}

std::optional<Variant> decode_words(const std::vector<uint32_t>& words) {
    return host::decode_variant(
        {reinterpret_cast<const uint8_t*>(words.data()), words.size() * sizeof words[0]});
}

TEST_F(Files, StoreValuesInTheBytesOfTheRealEngine) {
    const std::map<std::string, Variant> values = {
        {"null", {}},
        {"true", true},
        {"0", 0},
        {"-1", -1},
        {"2147483647", INT32_MAX},
        {"2147483648", int64_t{INT32_MAX} + 1},
        {"-2147483649", int64_t{INT32_MIN} - 1},
        {"0.5", 0.5},
        {"0.1", 0.1},
        {"0.1 as a 32-bit float, widened", 0.1f},
        {R"("")", ""},
        {R"("abc")", "abc"},
        {R"("abcd")", "abcd"},
        {R"("♯ü")", U"♯ü"},
        {R"(&"name")", StringName("name")},
        {"Vector2(1.5, -2)", Vector2(1.5, -2)},
        {"Vector2i(3, -4)", Vector2i(3, -4)},
        {"[]", Array()},
        {R"([1, "a"])", Array::make(1, "a")},
        {"Array[int]([1, 2])", TypedArray<int>(Array::make(1, 2))},
        {"{}", Dictionary()},
        {R"({ "b": 1, "a": { 7: false } })", dictionary_of({{"b", 1}, {"a", dictionary_of({{7, false}})}})},
        {R"({ "recent": ["/songs/ü.wh"] })", dictionary_of({{"recent", Array::make(U"/songs/ü.wh")}})},
    };
    const PackedStringArray rows =
        FileAccess::get_file_as_string(WH_FIXTURES "/values.tsv").split("\n", false).slice(1);
    ASSERT_EQ(rows.size(), std::ssize(values));
    for (const String& row : rows) {
        const Variant& value = values.at(host::to_utf8(row.get_slice("\t", 0)));
        EXPECT_EQ(stored(value).hex_encode(), row.get_slice("\t", 1));
        EXPECT_EQ(load("user://value"), value);
    }
}

TEST_F(Files, ReadAndRewriteSongsOfTheRealEngineByteForByte) {
    for (const char* path : {WH_FIXTURES "/current.wh", WH_FIXTURES "/older.wh"}) {
        const Dictionary song = load(path);
        EXPECT_TRUE(song.has("ticks_per_beat"));
        EXPECT_EQ(stored(song).hex_encode(), FileAccess::get_file_as_bytes(path).hex_encode());
    }
}

TEST_F(Files, KeepPackedArraysAndGeometry) {
    const Variant value = Array::make(String("abcde").to_utf8_buffer(), String("a,,abcd").split(","),
                                      PackedColorArray(Array::make(Color(1, 0, 0))), PackedInt64Array(),
                                      Rect2(1, 2, 3, 4), Transform2D(1, {2, 3}), NAN);
    EXPECT_EQ(UtilityFunctions::bytes_to_var(UtilityFunctions::var_to_bytes(value)), value);
}

TEST_F(Files, RefuseEveryTruncationAndSurviveEveryDamagedByte) {
    PackedByteArray bytes = UtilityFunctions::var_to_bytes(load(WH_FIXTURES "/older.wh"));
    for (int64_t place = 0; place < bytes.size(); ++place) {
        ASSERT_FALSE(host::decode_variant({bytes.ptr(), static_cast<size_t>(place)}).has_value()) << place;
        const uint8_t sound = std::exchange(bytes[place], 0x7F);
        UtilityFunctions::bytes_to_var(bytes);
        bytes[place] = sound;
    }
    log.clear();
}

// A file can't choose keys that the dictionary has to tell apart one by one: its keys are compared only
// where their hashes agree, which for keys that the engine's own hash mixes up is hardly ever.
TEST_F(Files, DecodeKeysThatCollideInTheEnginesHashWithFewComparisons) {
    constexpr int64_t count = 2048;
    for (const host::testing::CollidingKeys& keys : host::testing::colliding_keys) {
        const Dictionary stored = host::testing::dictionary_of_colliding_keys(keys, count);
        const PackedByteArray bytes = UtilityFunctions::var_to_bytes(stored);
        const uint64_t comparisons_before = host::dictionary_key_comparisons();
        const Dictionary decoded = UtilityFunctions::bytes_to_var(bytes);
        EXPECT_LT(host::dictionary_key_comparisons() - comparisons_before, count / 8) << keys.name;
        ASSERT_EQ(decoded.size(), count) << keys.name;
        EXPECT_EQ(decoded.keys(), stored.keys()) << keys.name;
        EXPECT_EQ(decoded.values(), stored.values()) << keys.name;
    }
}

TEST_F(Files, RefuseLengthsThatTheDataCannotFill) {
    for (const uint32_t type : {Variant::STRING, Variant::ARRAY, Variant::DICTIONARY,
                                Variant::PACKED_COLOR_ARRAY, Variant::PACKED_STRING_ARRAY}) {
        EXPECT_FALSE(decode_words({type, UINT32_MAX, 0}).has_value());
        expect_error("ends too soon");
    }
    write_file("text", "not a song");
    EXPECT_EQ(load("res://text"), Variant());
    expect_error("ends too soon");
}

TEST_F(Files, RefuseEndlessNesting) {
    std::vector<uint32_t> words;
    for (int level = 0; level < 100'000; ++level) {
        words.insert(words.end(), {Variant::ARRAY, 1});
    }
    EXPECT_FALSE(decode_words(words).has_value());
    expect_error("nested too deeply");

    Array loop;
    loop.push_back(loop);
    EXPECT_FALSE(FileAccess::open("user://loop", FileAccess::WRITE)->store_var(loop));
    expect_error("nested too deeply");
    loop.clear();
}

TEST_F(Files, ReportSuccessOnAFullDisk) {
    host::set_free_disk_space(6);
    const Ref<FileAccess> file = FileAccess::open("user://full", FileAccess::WRITE);
    EXPECT_TRUE(file->store_var("some text"));
    file->flush();
    EXPECT_EQ(file->get_error(), OK);
    file->close();
    host::set_free_disk_space({});
    EXPECT_EQ(FileAccess::open("user://full", FileAccess::READ)->get_length(), 6u);
}

TEST_F(Files, HoldIntegersInEitherByteOrder) {
    const Ref<FileAccess> file = FileAccess::open("user://numbers", FileAccess::WRITE_READ);
    file->store_16(0x0102);
    file->set_big_endian(true);
    file->store_32(0x03040506);
    file->seek(0);
    EXPECT_EQ(file->get_16(), 0x0201);
    EXPECT_EQ(file->get_buffer(4).hex_encode(), "03040506");
    EXPECT_FALSE(file->eof_reached());
    EXPECT_TRUE(file->get_buffer(INT64_MAX).is_empty());
    EXPECT_EQ(file->get_error(), ERR_FILE_EOF);
}

TEST_F(Files, AreFoundUnderTheProjectAndTheUserFolder) {
    write_file("ü.wh", "song");
    write_file("user/old", "song");
    EXPECT_TRUE(FileAccess::file_exists(U"./ü.wh"));
    EXPECT_EQ(FileAccess::get_file_as_string(ProjectSettings::get_singleton()->globalize_path("user://old")),
              "song");
    EXPECT_EQ(Variant(DirAccess::get_files_at("user://")).stringify(), R"(["old"])");
    EXPECT_EQ(DirAccess::open("res://user/")->get_current_dir(), "res://user");

    EXPECT_TRUE(FileAccess::open(U"res://ö.wh", FileAccess::READ).is_null());
    EXPECT_EQ(FileAccess::get_open_error(), ERR_FILE_NOT_FOUND);
    EXPECT_TRUE(FileAccess::open("res://user", FileAccess::READ).is_null());
    EXPECT_TRUE(DirAccess::open("user://old").is_null());
}

} // namespace
