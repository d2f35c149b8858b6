// A value is a 32-bit header, with its type in the low byte, and then its content padded to four bytes.

#include "core/variant_codec.hpp"

#include "core/containers.hpp"
#include "core/packed_types.hpp"
#include "core/text.hpp"

#include <godot_cpp/classes/global_constants.hpp>

#include <algorithm>
#include <bit>
#include <cstring>

using namespace godot;

namespace host {
namespace {

// put_bytes and take copy numbers without swapping their bytes, so the format's little-endian
// order has to be the machine's own.
static_assert(std::endian::native == std::endian::little, "Numbers are copied as they lie in memory.");

constexpr uint32_t type_mask = 0xFF;
// Bit 16 has two meanings, depending on the type in the low byte. For INT and FLOAT it announces
// eight bytes of content instead of four; for an ARRAY or DICTIONARY it is the lower of the two
// typing bits at element_typing_shift.
constexpr uint32_t wide_flag = 1 << 16;
// The top bit of a stored container count is not part of the number, so the decoder masks it away.
constexpr uint32_t count_mask = 0x7FFFFFFF;
constexpr size_t word_size = 4;
// Bounds the recursion in both directions. It also ends the encoding of a container that holds
// itself, which would otherwise never finish.
constexpr int max_depth = 1024;

/// How a typed container names its type: two bits of the header, for the elements or the keys and for the
/// values.
enum class Typing : uint32_t { None, Builtin, ClassName, Script };
constexpr uint32_t typing_mask = 3;
constexpr int element_typing_shift = 16;
constexpr int value_typing_shift = 18;

// The outer remainder turns a padding of 4 into 0: a size of 5 needs (4 - 1) % 4 = 3 bytes, and a
// size of 8 needs (4 - 0) % 4 = 0.
size_t padding_after(size_t size) {
    return (word_size - size % word_size) % word_size;
}

/// Walks the value twice, first only to measure it: that is quicker than growing a buffer of megabytes.
class Encoder {
public:
    std::optional<PackedByteArray> encode(const Variant& value) {
        // With no buffer yet, this pass only advances position_ and finds any problem, so a value
        // that can't be stored fails before memory is taken for it.
        put_value(value, 0);
        ERR_FAIL_COND_V_MSG(problem_, std::nullopt,
                            String("Error when trying to encode Variant: ") + problem_);
        PackedByteArray bytes;
        // Takes the measured size and sets the position back to 0 in one step, ready for the
        // second pass to write from the start.
        bytes.resize(static_cast<int64_t>(std::exchange(position_, 0)));
        zeroed_buffer_ = bytes.ptrw();
        // Must visit exactly what the first pass visited, since put_bytes writes without checking
        // the end of the buffer.
        put_value(value, 0);
        return bytes;
    }

private:
    void put_bytes(const void* data, size_t size) {
        if (zeroed_buffer_) {
            std::copy_n(static_cast<const uint8_t*>(data), size, zeroed_buffer_ + position_);
        }
        // The padding is skipped and not written, so its bytes are zero only because the buffer
        // starts zeroed. Both passes advance by the same amount.
        position_ += size + padding_after(size);
    }

    // Accepts types, flags and sizes alike and stores their low 32 bits.
    void put_word(int64_t word) {
        const auto narrow = static_cast<uint32_t>(word);
        put_bytes(&narrow, sizeof narrow);
    }

    template <typename T>
    void put_plain(uint32_t header, const T& content) {
        put_word(header);
        put_bytes(&content, sizeof content);
    }

    template <typename Narrow, typename Wide>
    void put_number(Variant::Type type, Wide number) {
        const auto narrow = static_cast<Narrow>(number);
        // The narrow form is used only when it gives back the same number. 0.5 fits a float and
        // takes 8 bytes with its header; 0.1 does not and takes 12. NaN equals nothing, so it is
        // stored wide.
        if (narrow == number) {
            put_plain(type, narrow);
        } else {
            put_plain(type | wide_flag, number);
        }
    }

    void put_text(const String& text, bool with_nul = false) {
        const std::string utf8 = to_utf8(text);
        // The stored size counts the closing NUL, if there is one, but not the padding. "abc" has
        // size 3 and one byte of padding; with its NUL it has size 4 and none.
        const int64_t size = std::ssize(utf8) + (with_nul ? 1 : 0);
        put_word(size);
        put_bytes(utf8.c_str(), size);
    }

    void put_array(const Array& array, int depth) {
        if (array.is_typed()) {
            // The typing bits tell the decoder that one more word, the element type, stands
            // between the header and the count. An untyped array must not have that word.
            put_word(Variant::ARRAY | static_cast<uint32_t>(Typing::Builtin) << element_typing_shift);
            put_word(array.get_typed_builtin());
        } else {
            put_word(Variant::ARRAY);
        }
        put_word(array.size());
        for (const Variant& element : elements(array)) {
            put_value(element, depth + 1);
        }
    }

    void put_dictionary(const Dictionary& dictionary, int depth) {
        put_word(Variant::DICTIONARY);
        put_word(dictionary.size());
        for (const DictionaryEntry& entry : entries(dictionary)) {
            put_value(entry.key, depth + 1);
            put_value(entry.value, depth + 1);
        }
    }

    template <typename Packed>
    void put_packed(const Packed& packed) {
        put_word(packed.size());
        if constexpr (std::is_same_v<Packed, PackedStringArray>) {
            for (const String& text : packed) {
                put_text(text, true);
            }
        } else {
            // The elements are copied as one run and padded only at its end: five bytes of a
            // PackedByteArray take 4 for the count, 5 for the content and 3 for padding.
            put_bytes(packed.ptr(), packed.size() * sizeof *packed.ptr());
        }
    }

    void put_value(const Variant& value, int depth) {
        if (depth > max_depth) {
            problem_ = "it is nested too deeply.";
        }
        // Once there is a problem the loops of the callers still run on, but each call returns
        // here. An array that holds itself twice therefore does not branch again at every level.
        if (problem_) {
            return;
        }
        const Variant::Type type = value.get_type();
        switch (type) {
        case Variant::NIL:
            return put_word(type);
        case Variant::BOOL:
            return put_plain<uint32_t>(type, value.booleanize());
        case Variant::INT:
            return put_number<int32_t, int64_t>(type, value);
        case Variant::FLOAT:
            return put_number<float, double>(type, value);
        case Variant::VECTOR2:
            return put_plain<Vector2>(type, value);
        case Variant::VECTOR2I:
            return put_plain<Vector2i>(type, value);
        case Variant::RECT2:
            return put_plain<Rect2>(type, value);
        case Variant::TRANSFORM2D:
            return put_plain<Transform2D>(type, value);
        case Variant::COLOR:
            return put_plain<Color>(type, value);
        case Variant::DICTIONARY:
            return put_dictionary(value, depth);
        case Variant::ARRAY:
            return put_array(value, depth);
        case Variant::STRING:
        case Variant::STRING_NAME:
            put_word(type);
            return put_text(value);
        default:
            put_word(type);
            // The visitor calls the lambda with the packed class that belongs to the type, and
            // returns false when there is none. Node paths, RIDs, objects and callables end that
            // way.
            if (!visit_packed_type(type, [&]<typename Packed>(Packed) { put_packed<Packed>(value); })) {
                problem_ = "its type cannot be stored.";
            }
        }
    }

    /// Null while measuring.
    uint8_t* zeroed_buffer_ = nullptr;
    size_t position_ = 0;
    const char* problem_ = nullptr;
};

/// After a problem every read gives nothing, and every loop ends.
class Decoder {
public:
    explicit Decoder(std::span<const uint8_t> bytes) : rest_(bytes) {}

    std::optional<Variant> decode() {
        Variant value = take_value(0);
        ERR_FAIL_COND_V_MSG(problem_, std::nullopt,
                            String("Error when trying to decode Variant: ") + problem_);
        return value;
    }

private:
    Variant fail(const char* problem) {
        // The first problem is kept, as later ones only follow from it. Emptying rest_ makes the
        // reads after it come up short, and a count read then is 0, which lets the callers unwind
        // without checks of their own.
        problem_ = problem_ ? problem_ : problem;
        rest_ = {};
        return {};
    }

    std::span<const uint8_t> take_bytes(size_t size) {
        const size_t padded = size + padding_after(size);
        // The padding must be present too, even after the last value: a text of 5 bytes needs 8 to
        // be left.
        if (padded > rest_.size()) {
            fail("the data ends too soon.");
            return {};
        }
        // Moves rest_ past the content and its padding, but hands out only the content.
        return std::exchange(rest_, rest_.subspan(padded)).first(size);
    }

    template <typename T>
    T take() {
        T value{};
        if (const auto bytes = take_bytes(sizeof value); !bytes.empty()) {
            // Copied, because the data need not be aligned for T. When too few bytes are left, the
            // value stays zero.
            std::memcpy(static_cast<void*>(&value), bytes.data(), sizeof value);
        }
        return value;
    }

    String take_text() {
        const auto bytes = take_bytes(take<uint32_t>());
        return from_utf8({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
    }

    /// NIL unless the container is one of a built-in type.
    uint32_t take_typing(uint32_t header, int shift) {
        const auto typing = static_cast<Typing>(header >> shift & typing_mask);
        if (typing == Typing::ClassName || typing == Typing::Script) {
            // The name of a class or script is read only to get past it; the container is then
            // treated as untyped.
            take_text();
        }
        const uint32_t type = typing == Typing::Builtin ? take<uint32_t>() : 0;
        if (type >= Variant::VARIANT_MAX) {
            fail("a container has an unknown type.");
            return 0;
        }
        return type;
    }

    Variant take_array(uint32_t header, int depth) {
        Array array;
        // The type is set before any element goes in, so that insert can refuse one that doesn't
        // fit.
        array.set_typed(take_typing(header, element_typing_shift), {}, {});
        const int64_t count = take<uint32_t>() & count_mask;
        for (int64_t index = 0; index < count; ++index) {
            const Variant element = take_value(depth + 1);
            // The problem is checked first, so that the NIL of a failed read is not inserted. If
            // the element itself failed, fail keeps that earlier message. Inserting at `index`,
            // which equals the current size, appends.
            if (problem_ || array.insert(index, element) != OK) {
                return fail("an element is not of its array's type.");
            }
        }
        return array;
    }

    Variant take_dictionary(uint32_t header, int depth) {
        // Both typings are read only to reach the count, keys before values; the resulting
        // dictionary is untyped. If a key comes twice, the later value replaces the earlier.
        take_typing(header, element_typing_shift);
        take_typing(header, value_typing_shift);
        Dictionary dictionary;
        for (uint32_t count = take<uint32_t>() & count_mask; count > 0 && !problem_; --count) {
            const Variant key = take_value(depth + 1);
            dictionary[key] = take_value(depth + 1);
        }
        return dictionary;
    }

    template <typename Packed>
    Packed take_packed(Packed packed) {
        uint32_t count = take<uint32_t>();
        if constexpr (std::is_same_v<Packed, PackedStringArray>) {
            // The count may claim far more strings than the data holds, so the array grows with
            // what is actually read instead of being sized in advance.
            for (; count > 0 && !problem_; --count) {
                packed.push_back(take_text());
            }
        } else if (const auto bytes = take_bytes(count * sizeof *packed.ptr()); !bytes.empty()) {
            // Sized only after take_bytes has found the whole content. A count of a billion with
            // ten bytes behind it fails without the allocation.
            packed.resize(count);
            std::memcpy(static_cast<void*>(packed.ptrw()), bytes.data(), bytes.size());
        }
        return packed;
    }

    Variant take_value(int depth) {
        if (depth > max_depth) {
            return fail("it is nested too deeply.");
        }
        const auto header = take<uint32_t>();
        const bool is_wide = (header & wide_flag) != 0;
        switch (header & type_mask) {
        case Variant::NIL:
            return {};
        case Variant::BOOL:
            return take<uint32_t>() != 0;
        case Variant::INT:
            // Both forms end up as the same 64-bit type, so the caller can't tell which one was
            // stored.
            return is_wide ? take<int64_t>() : take<int32_t>();
        case Variant::FLOAT:
            return is_wide ? take<double>() : take<float>();
        case Variant::STRING:
            return take_text();
        case Variant::STRING_NAME:
            return StringName(take_text());
        case Variant::DICTIONARY:
            return take_dictionary(header, depth);
        case Variant::ARRAY:
            return take_array(header, depth);
        default:
            return take_plain(header);
        }
    }

    /// Their wide forms come only from an engine built for double precision.
    Variant take_plain(uint32_t header) {
        Variant value;
        const auto take_into_value = [&](auto empty) { value = take_packed(empty); };
        // Compares the whole header and not just its low byte. A flag on one of these types thus
        // leads to the failure at the end, instead of a read of the wrong size.
        switch (header) {
        case Variant::VECTOR2:
            return take<Vector2>();
        case Variant::VECTOR2I:
            return take<Vector2i>();
        case Variant::RECT2:
            return take<Rect2>();
        case Variant::TRANSFORM2D:
            return take<Transform2D>();
        case Variant::COLOR:
            return take<Color>();
        default:
            if (header < Variant::VARIANT_MAX &&
                visit_packed_type(static_cast<Variant::Type>(header), take_into_value)) {
                return value;
            }
            return fail("its type is unknown.");
        }
    }

    std::span<const uint8_t> rest_;
    const char* problem_ = nullptr;
};

} // namespace

std::optional<PackedByteArray> encode_variant(const Variant& value) {
    return Encoder().encode(value);
}

std::optional<Variant> decode_variant(std::span<const uint8_t> bytes) {
    return Decoder(bytes).decode();
}

} // namespace host
