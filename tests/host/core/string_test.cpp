/*
 * Pins down how strings decode bytes, share their contents, take paths apart, read numbers, split
 * and format. Input that cannot be taken as it stands is expected to give a defined result, with
 * an error where one is reported.
 */
#include "host/core/core_test.hpp"

using namespace godot;

namespace {

using Strings = CoreTest;

TEST_F(Strings, ReadLatin1UnlessToldUtf8) {
    // The sharp sign takes three bytes in UTF-8, and each is read as one Latin-1 character.
    EXPECT_EQ(String("♯").length(), 3);
    EXPECT_EQ(Variant("♯").stringify().length(), 3);
    EXPECT_EQ(String::utf8("aü♯𝄞"), String(U"aü♯𝄞"));
    EXPECT_STREQ(String(U"aü♯𝄞").utf8().get_data(), "aü♯𝄞");
    // The length covers all five bytes, but decoding stops at the zero byte.
    EXPECT_EQ(String::utf8("ab\0cd", 5), "ab");
}

TEST_F(Strings, ReplaceMalformedUtf8) {
    // In turn a stray byte, a sequence cut short, an overlong form, a surrogate and a code point
    // above U+10FFFF. Each becomes a single replacement character, however many bytes it has.
    for (const char* bytes : {"a\xFFz", "a\xE2\x99z", "a\xC0\xAFz", "a\xED\xA0\x80z", "a\xF4\x90\x80\x80z"}) {
        EXPECT_EQ(String::utf8(bytes), String(U"a\uFFFDz"));
        expect_error("invalid UTF-8");
    }
}

TEST_F(Strings, AppendWithoutChangingTheirCopies) {
    String text = "a";
    text += "b";
    const String copy = text;
    text += "c";
    // The source is the string being grown, so its old characters have to be read correctly even
    // if the buffer moves.
    text += text;
    EXPECT_EQ(copy, "ab");
    EXPECT_EQ(text, "abcabc");
}

TEST_F(Strings, TakePathsApart) {
    const struct {
        const char *path, *extension, *file, *folder;
    } cases[] = {
        {"a.tar.wh", "wh", "a.tar.wh", ""},
        {".wh", "wh", ".wh", ""},
        {"a.b/c", "", "c", "a.b"},
        {"a.", "", "a.", ""},
        {"res://x.sf2", "sf2", "x.sf2", "res://"},
        {"/x", "", "x", "/"},
        {"C:\\a\\b.mid", "mid", "b.mid", "C:\\a"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(String(row.path).get_extension(), row.extension);
        EXPECT_EQ(String(row.path).get_file(), row.file);
        EXPECT_EQ(String(row.path).get_base_dir(), row.folder);
    }
    EXPECT_EQ(String("res://a/./b/../c/").simplify_path(), "res://a/c");
}

TEST_F(Strings, TellNumbersFromOtherText) {
    // 1e999 has the form of a number and passes, though converting it below gives infinity.
    for (const char* text : {"120", "-3", "+4", ".5", "5.", "1e3", "1e999"}) {
        EXPECT_TRUE(String(text).is_valid_float()) << text;
    }
    for (const char* text : {"", " 1", "1 ", "nan", "inf", "-", "."}) {
        EXPECT_FALSE(String(text).is_valid_float()) << text;
        EXPECT_FALSE(String(text).is_valid_int()) << text;
    }
    // Conversion stops at the first character that does not fit: -2.5e1 is -25 and the x is
    // ignored.
    EXPECT_EQ(String("-2.5e1x").to_float(), -25);
    EXPECT_EQ(String("1e999").to_float(), INFINITY);
    EXPECT_EQ(String("-12.9").to_int(), -12);
    EXPECT_EQ(String("99999999999999999999").to_int(), INT64_MAX);
    expect_error("64-bit");
}

TEST_F(Strings, SplitIntoSlices) {
    // Goes up by one per text: none for the empty string, then 1, 2 and 3. The empty slice after a
    // trailing slash counts.
    int64_t count = 0;
    for (const char* text : {"", "7", "7/", "7/8/4"}) {
        EXPECT_EQ(String(text).get_slice_count("/"), count++);
    }
    EXPECT_EQ(String("7/8/4").get_slice("/", 1), "8");
    EXPECT_EQ(String("7/8").get_slice("/", 2), "");
    EXPECT_EQ(String("|").join(String(",a,,b,").split(",")), "|a||b|");
    // Empty parts are skipped and do not use up the one allowed split, so "b,c" stays whole.
    EXPECT_EQ(String("|").join(String(",a,,b,c").split(",", false, 1)), "a|b,c");
}

TEST_F(Strings, FormatLikePrintf) {
    // A width includes the sign, so -5 in `%03d` gives -05, and `%+d` cuts 2.9 to +2.
    EXPECT_EQ(vformat("%s|%-3s|%03d|%+d|%6.2f|%02X|%%", 1.0, "a", -5, 2.9, 3.14159, 10),
              "1.0|a  |-05|+2|  3.14|0A|%");
    vformat("%d", "text");
    expect_error("Unsuitable");
    vformat("%d %d", 1);
    expect_error("Not enough");
}

} // namespace
