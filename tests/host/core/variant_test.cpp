/*
 * Checks variants and the containers and math types they carry: conversion, printing, dictionary
 * keys, sharing and copying, transforms and colours. Many tests compare the printed form, which
 * shows order, nesting and the type of each value at once. One test runs without the shared
 * fixture in order to read the error stream itself.
 */
#include "core/containers.hpp"
#include "host/core/core_test.hpp"

#include <godot_cpp/variant/packed_float32_array.hpp>
#include <godot_cpp/variant/packed_vector2_array.hpp>
#include <godot_cpp/variant/transform2d.hpp>
#include <godot_cpp/variant/typed_array.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include <numbers>

using namespace godot;

namespace {

using Values = CoreTest;

// The return statement runs the variant's implicit conversion, so a test can name the target type
// and pass a literal.
template <typename T>
T as(const Variant& value) {
    return value;
}

TEST_F(Values, ConvertAsTheEngineDoes) {
    EXPECT_EQ(as<String>({}), "<null>");
    // Null and a value of an unrelated type both convert to the target's zero or empty value,
    // without an error.
    for (const Variant& other : {Variant(), Variant(Color())}) {
        EXPECT_EQ(as<int64_t>(other), 0);
        EXPECT_TRUE(as<Vector2>(other) == Vector2());
        EXPECT_TRUE(as<Array>(other).is_empty());
        EXPECT_TRUE(as<Dictionary>(other).is_empty());
    }
    EXPECT_EQ(as<int>(2.9), 2);
    EXPECT_EQ(as<int>("12x"), 12);
    // A float beyond the 64-bit range gives the lowest integer, even when it is positive.
    EXPECT_EQ(as<int64_t>(1e300), INT64_MIN);
    // The value is stored as a signed integer, -1, and comes back unchanged.
    EXPECT_EQ(as<uint64_t>(UINT64_MAX), UINT64_MAX);
    EXPECT_TRUE(as<Vector2>(Vector2i(3, -4)) == Vector2(3, -4));
    EXPECT_TRUE(as<bool>("a"));
    EXPECT_FALSE(as<bool>(""));
    EXPECT_EQ(as<PackedInt32Array>(Array::make(1, 2.5))[1], 2);
    EXPECT_EQ(UtilityFunctions::linear_to_db(0), -INFINITY);
}

TEST_F(Values, PrintAsTheEngineDoes) {
    Dictionary dictionary;
    dictionary["a"] = Array::make(1, "b", StringName("c"));
    // Texts are quoted only inside containers. 0.1f shows the digits it gains when widened to a
    // double, and whole floats keep their ".0".
    UtilityFunctions::print(true, " ", 100.0, " ", 0.1f, " ", Vector2(220, 40.5), " ", Vector2i(6, 8), " ",
                            dictionary);
    EXPECT_THAT(
        log.printed(),
        testing::ElementsAre(R"(true 100.0 0.10000000149012 (220.0, 40.5) (6, 8) { "a": [1, "b", &"c"] })"));
}

// Uncaptured, as a user sees it: a report takes a second line saying where it came from, and printerr one
// line.
TEST(ErrorStream, HoldsReportsAndPrintedErrorsAsTheEngineWritesThem) {
    testing::internal::CaptureStderr();
    ERR_PRINT("broken");
    // Has to stay directly below `ERR_PRINT`, since it works out that line's number from its own.
    const int line = __LINE__ - 1;
    UtilityFunctions::push_error("pushed ", 3);
    UtilityFunctions::printerr("plain ", 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "ERROR: broken\n   at: TestBody (" __FILE__ ":" + std::to_string(line) +
                  ")\n"
                  "ERROR: pushed 3\n   at: push_error (core/variant/variant_utility.cpp:1098)\n"
                  "plain 4\n");
}

TEST_F(Values, DictionaryKeysAreTextsOrValuesOfOneType) {
    Dictionary dictionary;
    dictionary["b"] = 1;
    // A String and a StringName with the same text are one key, so this replaces the 1. The
    // integer 1 and the float 1.0 below remain two keys.
    dictionary[StringName("b")] = 2;
    dictionary[1] = 3;
    dictionary[1.0] = 4;
    // Reading a missing key through a dictionary that is not const inserts it with null.
    dictionary["missing"];
    dictionary[0.0] = 5;
    // Both zeros are one key, as are both NaNs. The key first inserted stays and only its value
    // changes, so 0.0 is printed with 6.
    dictionary[-0.0] = 6;
    dictionary[NAN] = 7;
    dictionary[-NAN] = 8;
    Dictionary inner;
    inner["x"] = 1;
    inner["y"] = StringName("z");
    dictionary[inner] = 9;
    Dictionary same_inner;
    // Entered in another order and with the text types swapped, yet equal by content: the value 9
    // becomes 10 under the first key.
    same_inner[StringName("y")] = "z";
    same_inner["x"] = 1;
    dictionary[same_inner] = 10;
    EXPECT_EQ(Variant(dictionary).stringify(),
              R"({ "b": 2, 1: 3, 1.0: 4, "missing": <null>, 0.0: 6, nan: 8, { "x": 1, "y": &"z" }: 10 })");
    // A const dictionary cannot insert the key, so the read is reported instead.
    std::as_const(dictionary)["other"];
    expect_error("no key other");
}

TEST_F(Values, KeysThatMatchAreOneKeyAlsoWithinVectors) {
    const auto floats = [](float first, float second) {
        PackedFloat32Array numbers;
        numbers.push_back(first);
        numbers.push_back(second);
        return numbers;
    };
    const auto points = [](const Vector2& point) {
        PackedVector2Array list;
        list.push_back(point);
        return list;
    };
    // Keys that match must also have equal hashes, or a lookup could miss the entry. The first
    // eight pairs differ only in the sign of a zero or a NaN, if at all; the last three differ in
    // component order or in type.
    const std::tuple<Variant, Variant, bool> cases[] = {
        {Vector2(0, 1), Vector2(-0.0f, 1), true},
        {Vector2(NAN, 1), Vector2(-NAN, 1), true},
        {Rect2(0, 1, 0, 3), Rect2(0, 1, -0.0f, 3), true},
        {Transform2D(1, 0, 0, 1, 0, 0), Transform2D(1, -0.0f, 0, 1, 0, -0.0f), true},
        {Color(0, 0, 0), Color(-0.0f, 0, 0), true},
        {floats(0, NAN), floats(-0.0f, NAN), true},
        {points({0, 1}), points({-0.0f, 1}), true},
        {Array::make(Vector2(0, NAN)), Array::make(Vector2(-0.0f, NAN)), true},
        {Vector2(0, 1), Vector2(1, 0), false},
        {Vector2(0, 1), Vector2i(0, 1), false},
        {floats(0, 1), Array::make(0.0, 1.0), false},
    };
    for (size_t index = 0; index < std::size(cases); ++index) {
        const auto& [first, second, is_one_key] = cases[index];
        Dictionary dictionary;
        dictionary[first] = 1;
        dictionary[second] = 2;
        EXPECT_EQ(dictionary.size(), is_one_key ? 1 : 2) << index;
        // For the pairs that do not match this asks more than a hash must promise; it holds for
        // these particular values.
        EXPECT_EQ(host::key_hash(first) == host::key_hash(second), is_one_key) << index;
    }
}

TEST_F(Values, LargeDictionariesKeepTheirOrderAndTheirReferences) {
    constexpr int count = 100;
    Dictionary dictionary;
    // Refers to the value inside the dictionary, and has to stay valid through 100 insertions and
    // 98 removals until it is read again below.
    const Variant& first = dictionary["first"] = "kept";
    for (int key = count; key > 0; --key) {
        dictionary[key] = -key;
    }
    for (int key = 2; key < count; ++key) {
        ASSERT_EQ(dictionary.get(key, {}), Variant(-key));
        ASSERT_TRUE(dictionary.erase(key));
        ASSERT_FALSE(dictionary.has(key));
    }
    // A key that was erased and added again goes to the end and does not return to its old place.
    dictionary[2] = first;
    EXPECT_EQ(Variant(dictionary).stringify(), R"({ "first": "kept", 100: -100, 1: -1, 2: "kept" })");
}

TEST_F(Values, ArraysAreSharedAndPackedArraysAreNot) {
    Array inner;
    const Array outer = Array::make(inner);
    const Array shallow = outer.duplicate();
    // Made while `inner` is still empty. The deep copy has its own inner array and misses the
    // later push, which the shallow copy shows.
    const Array deep = outer.duplicate(true);
    inner.push_back(1);
    EXPECT_EQ(Variant(Array::make(outer, shallow, deep)).stringify(), "[[[1]], [[1]], [[]]]");

    PackedByteArray bytes;
    bytes.resize(2);
    const Variant before = bytes;
    // Write access has to detach the bytes from the variant taken before, which still holds two
    // zeros.
    bytes.ptrw()[0] = 1;
    // Source and target are the same array: 0100 becomes 01000100.
    bytes.append_array(bytes);
    EXPECT_EQ(as<PackedByteArray>(before).hex_encode(), "0000");
    EXPECT_EQ(bytes.hex_encode(), "01000100");
}

TEST_F(Values, CanBeAssignedTheirOwnElement) {
    Variant value = Array::make(Array::make("deep"));
    const Variant& element = as<Array>(value)[0];
    // The assignment releases the array that owns `element`, so the new value must be secured
    // before the old one goes.
    value = element;
    EXPECT_EQ(value.stringify(), R"(["deep"])");
}

TEST_F(Values, TypedArraysRefuseOtherTypes) {
    TypedArray<double> numbers;
    numbers.push_back(1);
    numbers.push_back("text");
    expect_error("TypedArray");
    EXPECT_EQ(Variant(numbers).stringify(), "[1.0]");
}

TEST_F(Values, TransformsActInTheParentsSpace) {
    // Each step acts on the result of the one before: (1, 0) moves to (2, 0), turns to (0, 2) and
    // is scaled to (0, 6).
    const Transform2D turn =
        Transform2D().translated({1, 0}).rotated(std::numbers::pi_v<float> / 2).scaled({2, 3});
    EXPECT_TRUE(turn.xform(Vector2(1, 0)).is_equal_approx({0, 6}));
    EXPECT_TRUE(turn.affine_inverse().xform(Vector2(0, 6)).is_equal_approx({1, 0}));
    // A turned rectangle becomes the box around its corners. These land on (0, 3), (0, 6), (-2, 3)
    // and (-2, 6), so the box starts at (-2, 3).
    EXPECT_TRUE(turn.xform(Rect2(0, 0, 1, 1)).position.is_equal_approx({-2, 3}));
    EXPECT_TRUE(Rect2(0, 0, 4, 4).intersection({2, 3, 4, 4}) == Rect2(2, 3, 2, 1));
    // Rectangles that merely share an edge do not intersect.
    EXPECT_FALSE(Rect2(0, 0, 4, 4).intersects({4, 0, 4, 4}));
}

TEST_F(Values, ColoursGoToAndFromHue) {
    // Red is the highest byte and alpha the lowest. Hue 0.1 is 0.6 of the way from red to yellow,
    // so green is 0.6 * 255 = 153, or 0x99.
    const std::pair<float, uint32_t> cases[] = {
        {0, 0xFF0000FF}, {0.1f, 0xFF9900FF}, {0.5f, 0x00FFFFFF}, {0.7f, 0x3300FFFF}, {0.9f, 0xFF0099FF}};
    for (const auto& [hue, rgba] : cases) {
        EXPECT_EQ(Color::from_hsv(hue, 1, 1).to_rgba32(), rgba);
        EXPECT_NEAR(Color::hex(rgba).get_h(), hue, 1e-5);
    }
    EXPECT_TRUE(Color::from_hsv(0, 0.5f, 0.5f).is_equal_approx({0.5f, 0.25f, 0.25f}));
}

} // namespace
