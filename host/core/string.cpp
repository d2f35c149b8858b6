// How a String is stored, encoded, compared and joined.

#include "core/access.hpp"
#include "core/containers.hpp"
#include "core/text.hpp"

#include <algorithm>

using namespace godot;
using internal::Access;

namespace {

/// The characters follow the block in the same allocation, and end in a NUL.
struct TextBlock : internal::SharedBlock {
    static TextBlock* allocate(size_t capacity) {
        auto* block = ::new (::operator new(sizeof(TextBlock) + (capacity + 1) * sizeof(char32_t))) TextBlock;
        block->capacity = capacity;
        return block;
    }
    static void operator delete(void* memory) { ::operator delete(memory); }

    char32_t* characters() { return reinterpret_cast<char32_t*>(this + 1); }

    template <typename Character>
    void append(std::basic_string_view<Character> text) {
        char32_t* end = characters() + length;
        uint32_t new_hash = hash;
        for (const std::make_unsigned_t<Character> character : text) {
            *end++ = character;
            new_hash = new_hash * hash_factor + character;
        }
        *end = 0;
        length += text.size();
        hash = new_hash;
    }

    static constexpr uint32_t empty_hash = 5381;
    static constexpr uint32_t hash_factor = 33;

    uint32_t hash = empty_hash;
    size_t length = 0;
    size_t capacity = 0;
};

TextBlock* block_of(const String& text) {
    return Access::data(text).get<TextBlock>();
}

std::u32string_view view_of(const internal::Shared& text) {
    TextBlock* block = text.get<TextBlock>();
    return block ? std::u32string_view(block->characters(), block->length) : U"";
}

/// `room` is for characters to be appended later.
template <typename Character>
internal::Shared make_text(std::basic_string_view<Character> text, size_t room = 0) {
    if (text.size() + room == 0) {
        return {};
    }
    TextBlock* block = TextBlock::allocate(text.size() + room);
    block->append(text);
    return internal::Shared(block);
}

constexpr char32_t replacement_character = 0xFFFD;
constexpr char32_t last_code_point = 0x10FFFF;
constexpr char32_t first_surrogate = 0xD800;
constexpr char32_t last_surrogate = 0xDFFF;
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

/// The forms of a UTF-8 sequence, indexed by the number of bytes that follow the first.
struct Utf8Form {
    uint8_t lead;
    uint8_t lead_payload;
    char32_t least;
};
constexpr Utf8Form utf8_forms[] = {
    {0x00, 0x7F, 0}, {0xC0, 0x1F, 0x80}, {0xE0, 0x0F, 0x800}, {0xF0, 0x07, 0x10000}};
constexpr uint8_t tail_mark = 0x80;
constexpr uint8_t tail_payload = 0x3F;
constexpr int tail_bits = 6;

template <typename Character>
bool is_ascii(std::basic_string_view<Character> text) {
    return std::ranges::all_of(text, [](std::make_unsigned_t<Character> code) { return code < tail_mark; });
}

bool is_scalar_value(char32_t code) {
    return code <= last_code_point && (code < first_surrogate || code > last_surrogate);
}

/// Takes one sequence off the front. Zero if it is malformed.
char32_t take_code_point(std::string_view& bytes) {
    const auto lead = static_cast<uint8_t>(bytes.front());
    bytes.remove_prefix(1);
    for (size_t tail = 0; tail < std::size(utf8_forms); ++tail) {
        const Utf8Form& form = utf8_forms[tail];
        if ((lead & ~form.lead_payload) != form.lead) {
            continue;
        }
        char32_t code = lead & form.lead_payload;
        for (; tail > 0; --tail) {
            if (bytes.empty() || (static_cast<uint8_t>(bytes.front()) & ~tail_payload) != tail_mark) {
                return 0;
            }
            code = code << tail_bits | (bytes.front() & tail_payload);
            bytes.remove_prefix(1);
        }
        return code >= form.least && is_scalar_value(code) ? code : 0;
    }
    return 0;
}

void append_utf8(std::string& bytes, char32_t code) {
    size_t tail = 0;
    while (tail + 1 < std::size(utf8_forms) && code >= utf8_forms[tail + 1].least) {
        ++tail;
    }
    bytes.push_back(static_cast<char>(utf8_forms[tail].lead | code >> (tail * tail_bits)));
    while (tail-- > 0) {
        bytes.push_back(static_cast<char>(tail_mark | (code >> (tail * tail_bits) & tail_payload)));
    }
}

} // namespace

namespace host {

uint32_t text_hash(const internal::Shared& text) {
    const TextBlock* block = text.get<TextBlock>();
    return block ? block->hash : TextBlock::empty_hash;
}

bool is_same_text(const internal::Shared& a, const internal::Shared& b) {
    return text_hash(a) == text_hash(b) && view_of(a) == view_of(b);
}

std::u32string_view code_points(const String& text) {
    return view_of(Access::data(text));
}

String from_code_points(std::u32string_view text) {
    return Access::wrap<String>(make_text(text));
}

std::string to_utf8(const String& text) {
    const std::u32string_view codes = code_points(text);
    if (is_ascii(codes)) {
        return {codes.begin(), codes.end()};
    }
    std::string bytes;
    for (const char32_t code : codes) {
        append_utf8(bytes, is_scalar_value(code) ? code : replacement_character);
    }
    return bytes;
}

String from_utf8(std::string_view bytes) {
    bytes = bytes.substr(0, bytes.find('\0'));
    if (is_ascii(bytes)) {
        return Access::wrap<String>(make_text(bytes));
    }
    if (bytes.starts_with(byte_order_mark)) {
        bytes.remove_prefix(byte_order_mark.size());
    }
    const String text = Access::wrap<String>(make_text(std::string_view(), bytes.size()));
    bool is_malformed = false;
    while (!bytes.empty()) {
        const char32_t code = take_code_point(bytes);
        is_malformed |= code == 0;
        block_of(text)->append(std::u32string_view(code == 0 ? &replacement_character : &code, 1));
    }
    if (is_malformed) {
        ERR_PRINT("Unicode parsing error: invalid UTF-8 was replaced with U+FFFD.");
    }
    return text;
}

} // namespace host

namespace godot {

using host::code_points;

String::String(const char* latin1) : data_(make_text(std::string_view(latin1 ? latin1 : ""))) {}

String::String(const char32_t* text) : data_(make_text(std::u32string_view(text ? text : U""))) {}

String::String(const StringName& name) : String(name.text_) {}

String::String(const NodePath& path) : String(path.text_) {}

String String::utf8(const char* bytes, int64_t length) {
    if (!bytes) {
        return {};
    }
    return host::from_utf8({bytes, length < 0 ? std::strlen(bytes) : strnlen(bytes, length)});
}

String String::chr(int64_t code_point) {
    const char32_t text[] = {static_cast<char32_t>(code_point), 0};
    return text;
}

CharString String::utf8() const {
    CharString encoded;
    encoded.bytes_ = host::to_utf8(*this);
    return encoded;
}

PackedByteArray String::to_utf8_buffer() const {
    const std::string bytes = host::to_utf8(*this);
    PackedByteArray buffer;
    buffer.resize(std::ssize(bytes));
    std::ranges::copy(bytes, buffer.ptrw());
    return buffer;
}

int64_t String::length() const {
    return std::ssize(code_points(*this));
}

int64_t String::hash() const {
    return host::text_hash(data_);
}

const char32_t& String::operator[](int64_t index) const {
    if (index < 0 || index > length()) {
        CRASH_NOW_MSG("String index out of bounds.");
    }
    return ptr()[index];
}

const char32_t* String::ptr() const {
    return code_points(*this).data();
}

bool String::operator==(const String& other) const {
    return host::is_same_text(data_, other.data_);
}

bool String::operator==(const StringName& other) const {
    return *this == other.text_;
}

bool String::operator<(const String& other) const {
    return code_points(*this) < code_points(other);
}

String String::operator+(const String& other) const {
    String sum = *this;
    return sum += other;
}

String& String::operator+=(const String& other) {
    // A second owner keeps the tail alive and unchanged, even if it is this very string.
    const String tail = other;
    if (tail.is_empty()) {
        return *this;
    }
    const TextBlock* block = block_of(*this);
    if (!data_.is_unique() || block->length + tail.length() > block->capacity) {
        data_ = make_text(code_points(*this), tail.length() + (data_.is_unique() ? length() : 0));
    }
    block_of(*this)->append(code_points(tail));
    return *this;
}

String& String::operator+=(char32_t code_point) {
    return *this += chr(code_point);
}

String operator+(const char* left, const String& right) {
    return String(left) + right;
}

} // namespace godot
