// The hash by which a Dictionary finds its keys. Its keys come from files, so their hashes must not be
// foreseeable: with the engine's own String::hash (h * 33 + c) anyone can write a file of thousands of keys
// that share one hash, and each of them would then be compared with all the others. This one is SipHash-1-3
// with a key drawn at random when the process first needs it.

#include "core/access.hpp"
#include "core/containers.hpp"
#include "core/packed_types.hpp"
#include "core/text.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <random>

using namespace godot;

namespace {

using Key = std::array<uint64_t, 2>;

const Key& process_key() {
    static const Key key = [] {
        std::random_device device;
        const auto word = [&] { return uint64_t{device()} << 32 | device(); };
        return Key{word(), word()};
    }();
    return key;
}

/// SipHash-1-3 over a stream of 64-bit words: one compression round a word, three to finish.
class KeyHasher {
public:
    KeyHasher() {
        const auto [k0, k1] = process_key();
        v_ = {k0 ^ 0x736f6d6570736575, k1 ^ 0x646f72616e646f6d, k0 ^ 0x6c7967656e657261,
              k1 ^ 0x7465646279746573};
    }

    KeyHasher& add(uint64_t word) {
        v_[3] ^= word;
        round();
        v_[0] ^= word;
        ++count_;
        return *this;
    }

    uint32_t finish() {
        add(count_);
        v_[2] ^= 0xff;
        round();
        round();
        round();
        const uint64_t hash = v_[0] ^ v_[1] ^ v_[2] ^ v_[3];
        return static_cast<uint32_t>(hash ^ hash >> 32);
    }

private:
    void round() {
        auto& [v0, v1, v2, v3] = v_;
        v0 += v1;
        v1 = std::rotl(v1, 13) ^ v0;
        v0 = std::rotl(v0, 32);
        v2 += v3;
        v3 = std::rotl(v3, 16) ^ v2;
        v0 += v3;
        v3 = std::rotl(v3, 21) ^ v0;
        v2 += v1;
        v1 = std::rotl(v1, 17) ^ v2;
        v2 = std::rotl(v2, 32);
    }

    std::array<uint64_t, 4> v_;
    uint64_t count_ = 0;
};

/// A String and a StringName of the same text are one key, so both hash as text.
constexpr uint64_t text_tag = Variant::VARIANT_MAX;

uint32_t text_key_hash(const String& text) {
    KeyHasher hasher;
    hasher.add(text_tag);
    const std::u32string_view characters = host::code_points(text);
    for (size_t index = 0; index < characters.size(); index += 2) {
        const char32_t second = index + 1 < characters.size() ? characters[index + 1] : 0;
        hasher.add(uint64_t{characters[index]} << 32 | second);
    }
    return hasher.add(characters.size()).finish();
}

/// The same for every NaN, since NaN matches NaN, and for both zeros, which are equal.
uint64_t float_key_bits(double value) {
    constexpr uint64_t nan_bits = 0x7ff8000000000000;
    return std::isnan(value) ? nan_bits : std::bit_cast<uint64_t>(value == 0 ? 0.0 : value);
}

uint32_t float_key_hash(double value) {
    return KeyHasher().add(Variant::FLOAT).add(float_key_bits(value)).finish();
}

/// Vectors, rectangles, transforms and colours match number by number, as floats do.
uint32_t components_key_hash(Variant::Type type, const host::FloatComponents& components) {
    KeyHasher hasher;
    hasher.add(type);
    for (const double number : components.numbers()) {
        hasher.add(float_key_bits(number));
    }
    return hasher.finish();
}

/// Equal dictionaries may hold their entries in different orders, so the entries' hashes are summed.
uint32_t dictionary_key_hash(const Dictionary& dictionary) {
    uint64_t sum = 0;
    for (const host::DictionaryEntry& entry : host::entries(dictionary)) {
        sum += KeyHasher().add(entry.hash).add(host::key_hash(entry.value)).finish();
    }
    return KeyHasher().add(Variant::DICTIONARY).add(sum).add(dictionary.size()).finish();
}

/// Also for a packed array, whose elements match as the same values in an Array do.
uint32_t array_key_hash(Variant::Type type, const Array& array) {
    KeyHasher hasher;
    hasher.add(type);
    for (const Variant& element : host::elements(array)) {
        hasher.add(host::key_hash(element));
    }
    return hasher.finish();
}

} // namespace

namespace host {

uint32_t key_hash(const Variant& value) {
    switch (value.get_type()) {
    case Variant::STRING:
    case Variant::STRING_NAME:
        return text_key_hash(value);
    case Variant::BOOL:
    case Variant::INT:
    case Variant::RID:
    case Variant::OBJECT:
        return KeyHasher().add(value.get_type()).add(internal::Access::load<uint64_t>(value)).finish();
    case Variant::FLOAT:
        return float_key_hash(value);
    case Variant::DICTIONARY:
        return dictionary_key_hash(value);
    case Variant::VECTOR2:
    case Variant::RECT2:
    case Variant::TRANSFORM2D:
    case Variant::COLOR:
        return components_key_hash(value.get_type(), host::float_components(value));
    default:
        if (host::is_list(value.get_type())) {
            return array_key_hash(value.get_type(), value.operator Array());
        }
        return KeyHasher().add(value.get_type()).add(text_key_hash(value.stringify())).finish();
    }
}

} // namespace host
