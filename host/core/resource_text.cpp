/*
 * Reads the engine's text resources by recursive descent, one section at a time.
 * parse_resource_text asks a Parser for a section, checks for an error and hands the section to
 * the visitor before going on. Within the Parser, take_value picks the kind of value by its first
 * mark and calls itself for nested ones, while construct and literal turn names and words into
 * values. Errors are not thrown: fail records the first one and empties the remaining text, so
 * callers need no checks of their own on the way back.
 */
#include "core/resource_text.hpp"

#include "core/containers.hpp"
#include "core/packed_types.hpp"
#include "core/text.hpp"

#include <godot_cpp/classes/file_access.hpp>

#include <algorithm>
#include <limits>

using namespace godot;

namespace host {
namespace {

// Bounds the recursion of take_value, so that deeply nested text cannot exhaust the stack. A
// section's value has depth 0, and its list items have depth 1.
constexpr int max_depth = 100;
constexpr std::u32string_view blanks = U" \t\r\n";
// Slash, dot and minus are not among these, so config/name and -1.5 are each one word.
constexpr std::u32string_view word_ends = U" \t\r\n=,:;\"()[]{}";

/// The value that a type's name and arguments spell, as in Vector2(1, 2).
std::optional<Variant> construct(const String& type, const Array& arguments) {
    // The number of arguments is part of the match: Vector2(1) matches nothing, and the caller
    // reports it.
    const auto is = [&](const char* name, int64_t count) {
        return type == name && arguments.size() == count;
    };
    if (is("Vector2", 2)) {
        return Vector2(arguments[0], arguments[1]);
    }
    if (is("Vector2i", 2)) {
        return Vector2i(arguments[0], arguments[1]);
    }
    if (is("Rect2", 4)) {
        return Rect2(arguments[0], arguments[1], arguments[2], arguments[3]);
    }
    if (is("Color", 4)) {
        return Color(arguments[0], arguments[1], arguments[2], arguments[3]);
    }
    if (is("NodePath", 1)) {
        return arguments[0].operator NodePath();
    }
    // A typed container such as Array[int]([1, 2]) arrives here with the inner list as its one
    // argument.
    if (is("Array", 1) || is("Dictionary", 1)) {
        return arguments[0];
    }
    // These are the packed arrays that have one argument for each element.
    std::optional<Variant> value;
    // Relies on the order of the Variant types. PackedInt32Array(1, 2, 3) gives three elements; a
    // packed type outside this range ends as no value.
    for (int tag = Variant::PACKED_BYTE_ARRAY; tag <= Variant::PACKED_STRING_ARRAY; ++tag) {
        if (const auto packed = static_cast<Variant::Type>(tag); type == Variant::get_type_name(packed)) {
            visit_packed_type(packed, [&]<typename Packed>(Packed) { value.emplace(Packed(arguments)); });
        }
    }
    return value;
}

/// The value of a word that stands alone.
std::optional<Variant> literal(const String& word) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    const std::pair<const char*, Variant> named[] = {
        {"true", true}, {"false", false}, {"null", {}}, {"inf", infinity}, {"inf_neg", -infinity}};
    for (const auto& [name, value] : named) {
        if (word == name) {
            // For null this is a value that holds null, which differs from no value, the sign of
            // an unknown word.
            return std::make_optional(value);
        }
    }
    // Whole numbers are tried first, since they also pass as floats: 5 stays an integer, and 5.0
    // becomes a float.
    if (word.is_valid_int()) {
        return word.to_int();
    }
    return word.is_valid_float() ? std::optional<Variant>(word.to_float()) : std::nullopt;
}

/// After an error the text counts as ended, which brings every loop to a stop.
class Parser {
public:
    Parser(const String& text, const ResourceResolver& resolve)
        : text_(code_points(text)), rest_(text_), resolve_(resolve) {}

    /// "line: what"; empty if all is well.
    const String& error() const { return error_; }

    bool at_end() {
        skip_blanks();
        return rest_.empty();
    }

    ResourceSection take_section() {
        ResourceSection section;
        if (take(U'[')) {
            section.name = take_word();
            while (continues_until(U']')) {
                take_assignment(section.attributes);
            }
        }
        // A list's opening bracket is consumed with its value, after the equals sign. A bracket
        // met here therefore starts the next heading.
        while (!at_end() && rest_.front() != U'[') {
            take_assignment(section.properties);
        }
        return section;
    }

private:
    Variant fail(const String& what) {
        // Later errors merely follow from the emptied text, so the first is kept. The line must be
        // counted before rest_ is cleared: with 50 characters in all and 20 left, the line breaks
        // among the first 30 count.
        if (error_.is_empty()) {
            const auto line = std::ranges::count(text_.substr(0, text_.size() - rest_.size()), U'\n') + 1;
            error_ = itos(line) + ": " + what;
        }
        rest_ = {};
        return {};
    }

    // Takes what precedes the position. The npos of a search that found nothing is welcome and
    // takes all that is left.
    std::u32string_view take_up_to(size_t position) {
        const std::u32string_view taken = rest_.substr(0, position);
        rest_.remove_prefix(taken.size());
        return taken;
    }

    void skip_blanks() {
        take_up_to(rest_.find_first_not_of(blanks));
        // A comment runs to the end of its line, and several may follow each other, hence the
        // loop.
        while (rest_.starts_with(U';')) {
            take_up_to(rest_.find(U'\n'));
            take_up_to(rest_.find_first_not_of(blanks));
        }
    }

    // Blanks before the mark are dropped even if the mark is not there. The last operand removes
    // the mark and is true, since the text is not empty at that point.
    bool take(char32_t mark) { return !at_end() && rest_.front() == mark && !take_up_to(1).empty(); }

    void expect(char32_t mark) {
        if (!take(mark)) {
            fail("expected '" + String::chr(mark) + "'");
        }
    }

    /// False once the closing mark has been taken, or has turned out to be missing.
    bool continues_until(char32_t close) {
        if (!at_end() && rest_.front() != close) {
            return true;
        }
        // At the end of the text this fails and so reports the missing mark.
        expect(close);
        return false;
    }

    String take_word() {
        skip_blanks();
        const String word = from_code_points(take_up_to(rest_.find_first_of(word_ends)));
        if (word.is_empty()) {
            fail("expected a name or a value");
        }
        return word;
    }

    String take_escape() {
        constexpr std::u32string_view letters = U"ntrbf";
        constexpr std::u32string_view meanings = U"\n\t\r\b\f";
        constexpr size_t unicode_digits = 4;
        constexpr int hexadecimal = 16;
        const std::u32string_view letter = take_up_to(1);
        if (letter == U"u") {
            return String::chr(std::strtol(to_utf8(from_code_points(take_up_to(unicode_digits))).c_str(),
                                           nullptr, hexadecimal));
        }
        // The two strings match by position: t is at 1, where the tab stands. Any other letter
        // stands for itself, which covers the escaped quote and backslash.
        const size_t known = letters.find_first_of(letter);
        return from_code_points(known == letters.npos ? letter : meanings.substr(known, 1));
    }

    /// The opening quote has been taken.
    String take_string() {
        String text;
        for (;;) {
            // Without a closing quote this takes the whole rest, and expect then reports the
            // error. Line breaks inside the quotes are kept.
            text += from_code_points(take_up_to(rest_.find_first_of(U"\"\\")));
            if (!rest_.starts_with(U'\\')) {
                expect(U'"');
                return text;
            }
            take_up_to(1);
            text += take_escape();
        }
    }

    void take_assignment(Dictionary& into) {
        const String key = take(U'"') ? take_string() : take_word();
        expect(U'=');
        into[key] = take_value(0);
    }

    template <typename TakeItem>
    void take_items(char32_t close, TakeItem take_item) {
        // A comma may stand before the closing mark: after "[1, 2," the loop finds the bracket and
        // ends. Without a comma, the closing mark must follow the item.
        while (continues_until(close)) {
            take_item();
            if (!take(U',')) {
                return expect(close);
            }
        }
    }

    Array take_list(char32_t close, int depth) {
        Array list;
        take_items(close, [&] { list.push_back(take_value(depth + 1)); });
        return list;
    }

    Dictionary take_dictionary(int depth) {
        Dictionary dictionary;
        take_items(U'}', [&] {
            const Variant key = take_value(depth + 1);
            expect(U':');
            dictionary[key] = take_value(depth + 1);
        });
        return dictionary;
    }

    Variant take_construction(const String& type, int depth) {
        const Array arguments = take_list(U')', depth);
        if (type != "ExtResource" && type != "SubResource") {
            const std::optional<Variant> value = construct(type, arguments);
            return value ? *value : fail("cannot make a " + type + " of " + Variant(arguments).stringify());
        }
        // The id may be a number or a string; ExtResource(1) and ExtResource("1") both ask for
        // "1".
        const String id = arguments.size() == 1 ? arguments[0].stringify() : String();
        // After an error the id may be incomplete, so the resolver is not asked.
        const std::optional<Variant> resource =
            resolve_ && error_.is_empty() ? resolve_(type, id) : std::nullopt;
        return resource ? *resource : fail("unknown " + type + " \"" + id + "\"");
    }

    // The bracket of an element type must touch the word, as starts_with skips no blanks. After "a
    // = true" a heading on the next line is thus left for take_section.
    Variant take_named_value(int depth) {
        const String word = take_word();
        // The element types of Array[T](...) are checked where the value is used.
        if (rest_.starts_with(U'[')) {
            take_up_to(rest_.find(U']'));
            expect(U']');
        }
        if (take(U'(')) {
            return take_construction(word, depth);
        }
        const std::optional<Variant> value = literal(word);
        return value ? *value : fail("unexpected '" + word + "'");
    }

    Variant take_value(int depth) {
        if (depth > max_depth) {
            return fail("a value is nested too deeply");
        }
        if (take(U'"')) {
            return take_string();
        }
        // The ampersand marks a StringName, as in &"idle".
        if (take(U'&')) {
            expect(U'"');
            return StringName(take_string());
        }
        if (take(U'[')) {
            return take_list(U']', depth);
        }
        return take(U'{') ? Variant(take_dictionary(depth)) : take_named_value(depth);
    }

    std::u32string_view text_;
    // The unread end of text_, until fail empties it; the difference of their sizes is the reading
    // position.
    std::u32string_view rest_;
    const ResourceResolver& resolve_;
    String error_;
};

} // namespace

bool parse_resource_text(const String& text, const String& origin, const SectionVisitor& visit,
                         const ResourceResolver& resolve) {
    for (Parser parser(text, resolve); !parser.at_end();) {
        const ResourceSection section = parser.take_section();
        // Comes before the visit, so the visitor gets no half-read section. Sections before the
        // faulty one have been visited by then.
        ERR_FAIL_COND_V_MSG(!parser.error().is_empty(), false, origin + String(":") + parser.error());
        if (!visit(section)) {
            return false;
        }
    }
    return true;
}

bool read_resource_text(const String& path, const SectionVisitor& visit, const ResourceResolver& resolve) {
    const String text = FileAccess::get_file_as_string(path);
    // The text alone cannot tell a failed opening from an empty file, which is valid and has no
    // sections.
    ERR_FAIL_COND_V_MSG(FileAccess::get_open_error() != OK, false, "Cannot open file '" + path + "'.");
    return parse_resource_text(text, path, visit, resolve);
}

std::optional<Dictionary> read_settings(const String& path) {
    Dictionary settings;
    const bool is_read = read_resource_text(path, [&settings](const ResourceSection& section) {
        for (const DictionaryEntry& entry : entries(section.properties)) {
            // The key config/name below [application] becomes "application/config/name". A
            // repeated key takes the later value.
            settings[section.name.path_join(entry.key)] = entry.value;
        }
        return true;
    });
    // An error partway discards what was gathered, so a caller gets all the settings or none.
    return is_read ? std::make_optional(settings) : std::nullopt;
}

} // namespace host
