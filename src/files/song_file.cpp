#include "files/song_file.hpp"

#include "common/engine_text.hpp"
#include "files/dictionary_reader.hpp"
#include "files/disk.hpp"
#include "files/song_keys.hpp"
#include "files/stored_value.hpp"

#include <godot_cpp/variant/packed_byte_array.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

using namespace godot;

namespace wh {
namespace {

/// The bytes that go to and come from the file at a time: few enough that the allocator keeps them at hand
/// rather than asking the system afresh each time.
constexpr size_t chunk_size = size_t{64} << 10;

constexpr uint8_t zero_padding[stored::word_size] = {};

template <class T>
concept Aggregate = std::is_aggregate_v<T>;

template <class T>
inline constexpr bool is_model_list = false;
template <class T>
inline constexpr bool is_model_list<ModelList<T>> = true;

// Writing.

/// Counts the bytes, so that the file can begin with their number.
struct Measure {
    void put(const void*, size_t size) { length += size; }

    size_t length = 0;
};

/// Hands the bytes to the file in chunks, so that the whole of them is never in memory.
class ChunkedFile {
public:
    explicit ChunkedFile(FileAccess& file) : file_(file) {
        chunk_.resize(chunk_size);
        free_ = chunk_.ptrw(); // Each call into the engine's array costs more than a field does.
    }

    void put(const void* data, size_t size) {
        if (size <= chunk_size - used_) [[likely]] {
            std::memcpy(free_ + used_, data, size);
            used_ += size;
        } else {
            put_across_chunks(static_cast<const uint8_t*>(data), size);
        }
    }

    void finish() {
        chunk_.resize(static_cast<int64_t>(used_));
        file_.store_buffer(chunk_);
    }

private:
    void put_across_chunks(const uint8_t* bytes, size_t size) {
        while (size > 0) {
            if (used_ == chunk_size) {
                file_.store_buffer(chunk_);
                free_ = chunk_.ptrw();
                used_ = 0;
            }
            const size_t part = std::min(size, chunk_size - used_);
            std::memcpy(free_ + used_, bytes, part);
            used_ += part;
            bytes += part;
            size -= part;
        }
    }

    FileAccess& file_;
    PackedByteArray chunk_;
    uint8_t* free_ = nullptr;
    size_t used_ = 0;
};

/// Puts a text as the engine stores it.
template <class Sink>
void put_stored_text(Sink& sink, std::string_view utf8) {
    const uint32_t header[] = {stored::header(Variant::STRING), static_cast<uint32_t>(utf8.size())};
    // Keys, most of what is written, go in one piece.
    constexpr size_t short_text = 48;
    if (utf8.size() > short_text) {
        sink.put(header, sizeof header);
        sink.put(utf8.data(), utf8.size());
        sink.put(zero_padding, stored::padding_after(utf8.size()));
        return;
    }
    std::array<uint8_t, sizeof header + short_text + stored::word_size> piece{};
    std::memcpy(piece.data(), header, sizeof header);
    std::memcpy(piece.data() + sizeof header, utf8.data(), utf8.size());
    sink.put(piece.data(), sizeof header + utf8.size() + stored::padding_after(utf8.size()));
}

/// Counts the keys of a record, for the header of its dictionary.
struct KeyCounter {
    void operator()(const char*, const auto&, const auto&...) const { ++count; }
    void block(const char*, const auto&) const { ++count; }

    size_t& count;
};

size_t key_count(auto& record) {
    size_t count = 0;
    song_keys(KeyCounter{count}, record);
    return count;
}

/// Puts each field as the engine stores the value that the song dictionary holds for it.
template <class Sink>
class SongEncoder {
public:
    SongEncoder(Sink& sink, const SongToWrite& source, const SongFileNotes& notes)
        : sink_(sink), source_(source), notes_(notes) {}

    void put_song() const {
        constexpr size_t keys_before_the_table = 2;
        const size_t keys_after_the_table = notes_.unsaved_changes ? 1 : 0;
        put_dictionary_header(keys_before_the_table + key_count(source_.song) + keys_after_the_table);
        put_text(file_version_key);
        put_text(current_file_version);
        put_text(id_counter_key);
        put_whole(source_.id_counter);
        song_keys(*this, source_.song);
        if (notes_.unsaved_changes) {
            put_text(unsaved_changes_key);
            put_flag(*notes_.unsaved_changes);
        }
    }

    void operator()(const char* key, auto& field, const auto&...) const {
        put_text(key);
        put(field);
    }
    void operator()(const char* key, Text& text) const {
        put_text(key);
        const bool replaced = notes_.song_path && std::string_view(key) == song_path_key;
        // Through the engine's text, as the song dictionary holds it.
        put_engine_text(replaced ? *notes_.song_path : c_string_to_string(text));
    }
    void block(const char* key, auto& block) const { (*this)(key, block); }

private:
    void put_word(uint32_t word) const { sink_.put(&word, sizeof word); }

    /// The header and the content in one piece, which is quicker for small values.
    template <class Content>
    void put_plain(uint32_t header, Content content) const {
        std::array<uint8_t, sizeof header + sizeof content> piece;
        std::memcpy(piece.data(), &header, sizeof header);
        std::memcpy(piece.data() + sizeof header, &content, sizeof content);
        sink_.put(piece.data(), piece.size());
    }

    /// As `Narrow` where that keeps the number exact, and else with the wide flag.
    template <class Narrow, class Wide>
    void put_number(Variant::Type type, Wide number) const {
        const auto narrow = static_cast<Narrow>(number);
        if (narrow == number) {
            put_plain(stored::header(type), narrow);
        } else {
            put_plain(stored::header(type, stored::wide_flag), number);
        }
    }
    void put_whole(int64_t number) const { put_number<int32_t>(Variant::INT, number); }
    void put_real(double number) const { put_number<float>(Variant::FLOAT, number); }

    void put_text(std::string_view utf8) const { put_stored_text(sink_, utf8); }
    void put_engine_text(const String& text) const {
        const CharString utf8 = text.utf8();
        put_text(std::string_view(utf8.get_data(), static_cast<size_t>(utf8.length())));
    }

    void put_dictionary_header(size_t count) const {
        put_word(stored::header(Variant::DICTIONARY));
        put_word(static_cast<uint32_t>(count));
    }

    void put(const EntityId& id) const { put_whole(static_cast<int64_t>(id)); }
    void put(const Relaxed<int64_t>& number) const { put_whole(number.get()); }
    void put(const Relaxed<uint64_t>& number) const { put_whole(static_cast<int64_t>(number.get())); }
    void put(const Relaxed<float>& number) const { put_real(number.get()); }
    void put_flag(bool flag) const { put_plain(stored::header(Variant::BOOL), uint32_t{flag ? 1u : 0u}); }
    void put(const Relaxed<bool>& flag) const { put_flag(flag.get()); }
    void put(const Relaxed<Vec2>& pair) const {
        const Vec2 value = pair.get();
        put_plain(stored::header(Variant::VECTOR2), std::array{value.x, value.y});
    }

    /// A model list, or a table of contents rows.
    void put(std::ranges::random_access_range auto& list) const {
        put_word(stored::header(Variant::ARRAY));
        put_word(static_cast<uint32_t>(list.size()));
        for (auto& element : list) {
            put(element);
        }
    }

    void put(Aggregate auto& record) const {
        put_dictionary_header(key_count(record));
        song_keys(*this, record);
    }

    Sink& sink_;
    const SongToWrite& source_;
    const SongFileNotes& notes_;
};

// Reading.

/// The bytes of the stored value, taken from the file a chunk at a time. After a failure every take gives
/// nothing.
class FileBytes {
public:
    FileBytes(FileAccess& file, int64_t length) : file_(file), unread_(static_cast<uint64_t>(length)) {}

    bool failed() const { return failed_; }
    uint64_t remaining() const { return unread_ + (end_ - start_); }

    /// The next `size` bytes, which stay valid until the next take, and the padding after them.
    std::span<const uint8_t> take(size_t size) {
        const size_t padded = size + stored::padding_after(size);
        if (end_ - start_ < padded && !refill(padded)) {
            return {};
        }
        const std::span<const uint8_t> bytes(buffer_.data() + start_, size);
        start_ += padded;
        return bytes;
    }

    /// Takes the next bytes if they are these, which fill whole words as a stored key does.
    bool take_if(std::string_view expected) {
        const bool at_hand =
            end_ - start_ >= expected.size() || (expected.size() <= remaining() && refill(expected.size()));
        if (!at_hand || !is_at_hand(expected)) {
            return false;
        }
        start_ += expected.size();
        return true;
    }

    /// Takes a key and its value if they are this key and a whole number of 32 bits, as most entries of a
    /// song are, with one look at the buffer for all their words.
    std::optional<int32_t> take_small_whole(std::string_view stored_key) {
        const size_t size = stored_key.size() + 2 * stored::word_size;
        if (end_ - start_ < size || !is_at_hand(stored_key) ||
            word_at(stored_key.size()) != stored::header(Variant::INT)) {
            return std::nullopt;
        }
        const auto number = static_cast<int32_t>(word_at(stored_key.size() + stored::word_size));
        start_ += size;
        return number;
    }

    uint32_t take_word() {
        uint32_t word = 0;
        if (end_ - start_ >= sizeof word) [[likely]] {
            std::memcpy(&word, buffer_.data() + start_, sizeof word);
            start_ += sizeof word;
            return word;
        }
        return take_word_across_refill();
    }

    int64_t take_whole(uint32_t header) {
        if (header == stored::header(Variant::INT)) {
            return static_cast<int32_t>(take_word());
        }
        int64_t number = 0;
        if (const auto bytes = take(sizeof number); !failed_) {
            std::memcpy(&number, bytes.data(), sizeof number);
        }
        return number;
    }

private:
    /// Whether the next bytes, which are in the buffer, are these, which fill whole words as a stored key
    /// does. Compared a word at a time, which for the few words of a key is quicker than a call.
    bool is_at_hand(std::string_view expected) const {
        for (size_t at = 0; at < expected.size(); at += stored::word_size) {
            uint32_t other = 0;
            std::memcpy(&other, expected.data() + at, sizeof other);
            if (word_at(at) != other) {
                return false;
            }
        }
        return true;
    }

    /// The word that lies so many bytes ahead in the buffer.
    uint32_t word_at(size_t offset) const {
        uint32_t word = 0;
        std::memcpy(&word, buffer_.data() + start_ + offset, sizeof word);
        return word;
    }

    uint32_t take_word_across_refill() {
        uint32_t word = 0;
        if (const auto bytes = take(sizeof word); !failed_) {
            std::memcpy(&word, bytes.data(), sizeof word);
        }
        return word;
    }

    /// False, and failed from then on, when the value ends too soon.
    bool refill(size_t needed) {
        if (failed_ || needed > remaining()) {
            failed_ = true;
            return false;
        }
        std::copy(buffer_.begin() + static_cast<ptrdiff_t>(start_),
                  buffer_.begin() + static_cast<ptrdiff_t>(end_), buffer_.begin());
        end_ -= start_;
        start_ = 0;
        buffer_.resize(std::max({buffer_.size(), needed, chunk_size}));
        const auto wanted = static_cast<int64_t>(std::min<uint64_t>(unread_, buffer_.size() - end_));
        const PackedByteArray piece = file_.get_buffer(wanted);
        if (piece.size() != wanted) {
            failed_ = true;
            return false;
        }
        std::memcpy(buffer_.data() + end_, piece.ptr(), static_cast<size_t>(wanted));
        end_ += static_cast<size_t>(wanted);
        unread_ -= static_cast<uint64_t>(wanted);
        return true;
    }

    FileAccess& file_;
    uint64_t unread_;
    std::vector<uint8_t> buffer_;
    size_t start_ = 0;
    size_t end_ = 0;
    bool failed_ = false;
};

/// How deep the values that are passed over may be nested before the engine is left to judge them.
constexpr int deepest_passed_over = 64;

/// The key names of a record, in the order in which `song_keys` visits its fields, and which of the fields
/// are lists.
struct FieldKeys {
    /// A record with more fields stops the program at the first file that it reads.
    static constexpr size_t most = 8;

    std::array<std::string_view, most> names;
    std::array<std::string, most> stored_names; ///< As the song dictionary's keys are stored.
    std::array<bool, most> is_list{};
    size_t count = 0;
};

/// Collects bytes into a text.
struct TextBytes {
    void put(const void* data, size_t size) { text.append(static_cast<const char*>(data), size); }

    std::string& text;
};

struct KeyCollector {
    void operator()(const char* key, const auto&, const auto&...) const { add(key, false); }
    template <class Element>
    void operator()(const char* key, const ModelList<Element>&) const {
        add(key, true);
    }

    void add(const char* key, bool is_list) const {
        TextBytes stored_name{keys.stored_names.at(keys.count)};
        put_stored_text(stored_name, key);
        keys.names.at(keys.count) = key;
        keys.is_list.at(keys.count) = is_list;
        ++keys.count;
    }

    FieldKeys& keys;
};

template <class Record>
const FieldKeys& field_keys() {
    static const FieldKeys keys = [] {
        FieldKeys collected;
        Record record{};
        song_keys(KeyCollector{collected}, record);
        return collected;
    }();
    return keys;
}

/// What the file gave for one field of a record: nothing, a whole number, or another value as the engine
/// decodes it. Lists are read in place.
struct StoredField {
    bool present = false;
    int64_t whole = 0;
    std::optional<Variant> other;
};

/// The fields of one record, kept from record to record of a list, so that only those that a record set are
/// cleared for the next.
class StoredFields {
public:
    const StoredField& operator[](size_t index) const { return fields_[index]; }

    StoredField& set(size_t index) {
        set_ |= uint32_t{1} << index;
        return fields_[index];
    }

    void clear() {
        for (uint32_t set = std::exchange(set_, 0); set != 0; set &= set - 1) {
            StoredField& field = fields_[static_cast<size_t>(std::countr_zero(set))];
            field.present = false;
            field.other.reset();
        }
    }

private:
    std::array<StoredField, FieldKeys::most> fields_;
    uint32_t set_ = 0; ///< A bit for each field that is set.
    static_assert(FieldKeys::most <= 32);
};

/// Calls `visit` with the field that `song_keys` visits at `index`.
template <class Visit>
struct FieldAt {
    void operator()(const char*, auto& field, const auto&...) const {
        if (next++ == index) {
            visit(field);
        }
    }

    size_t index;
    Visit visit;
    mutable size_t next = 0;
};
// Spelled out for compilers that deduce no aggregate's arguments.
template <class Visit>
FieldAt(size_t, Visit) -> FieldAt<Visit>;

/// Sets the fields of a record as DictionaryReader does from a dictionary that holds the same values.
struct StoredFieldReader {
    int64_t whole(int64_t fallback) const {
        const StoredField& field = fields[next++];
        if (!field.present) {
            return fallback;
        }
        return field.other ? whole_number(*field.other) : field.whole;
    }

    void operator()(const char*, EntityId& id) const { set_whole(id, whole(0)); }

    template <std::integral T>
    void operator()(const char*, Relaxed<T>& field, limits::Whole range = {}, int64_t fallback = 0) const {
        set_whole(field, whole(fallback), range);
    }

    template <class Element>
    void operator()(const char*, ModelList<Element>&) const {
        ++next;
    }

    const StoredFields& fields;
    mutable size_t next = 0;
};

/// Reads the contents rows straight into lists, and copies the rest of the song dictionary for the engine to
/// decode. Gives up on whatever it does not know to be read as the engine would, and leaves that to the
/// engine: a song that the editor wrote is never given up on.
class SongDecoder {
public:
    explicit SongDecoder(FileBytes& bytes) : bytes_(bytes) {}

    bool read(StoredSong& song) {
        if (bytes_.take_word() != stored::header(Variant::DICTIONARY)) {
            return false;
        }
        put_word(stored::header(Variant::DICTIONARY));
        put_word(0); // The number of the entries that are copied, once it is known.
        uint32_t copied = 0;
        for (uint32_t count = bytes_.take_word() & stored::count_mask; count > 0 && !stopped(); --count) {
            const size_t key_start = rest_.size();
            const std::optional<std::string_view> key = take_key(&rest_);
            if (key) {
                check_other_key(*key);
            }
            if (key == instrument_contents_key) {
                rest_.resize(key_start);
                read_list(bytes_.take_word(), song.instrument_contents);
            } else if (key == control_change_graph_contents_key) {
                rest_.resize(key_start);
                read_list(bytes_.take_word(), song.control_change_graph_contents);
            } else {
                pass_over(take_header(&rest_), 1, &rest_);
                ++copied;
            }
        }
        if (stopped()) {
            return false;
        }
        std::memcpy(rest_.data() + stored::word_size, &copied, sizeof copied);
        const Variant rest = UtilityFunctions::bytes_to_var(to_packed(rest_));
        if (rest.get_type() != Variant::DICTIONARY) {
            return false;
        }
        song.dictionary = rest;
        return true;
    }

private:
    bool stopped() const { return given_up_ || bytes_.failed(); }
    void give_up() { given_up_ = true; }

    static void append(std::vector<uint8_t>* copied, const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        copied->insert(copied->end(), bytes, bytes + size);
    }

    void put_word(uint32_t word) { append(&rest_, &word, sizeof word); }

    /// Copies the word too, where there is somewhere to copy it.
    uint32_t take_header(std::vector<uint8_t>* copied) {
        const uint32_t word = bytes_.take_word();
        if (copied) {
            append(copied, &word, sizeof word);
        }
        return word;
    }

    std::span<const uint8_t> take_content(size_t size, std::vector<uint8_t>* copied) {
        const std::span<const uint8_t> bytes = bytes_.take(size);
        if (copied && !bytes_.failed()) {
            append(copied, bytes.data(), bytes.size());
            append(copied, zero_padding, stored::padding_after(bytes.size()));
        }
        return bytes;
    }

    /// The text of a key that is text; nothing for any other key, which is passed over.
    std::optional<std::string_view> take_key(std::vector<uint8_t>* copied) {
        const uint32_t header = take_header(copied);
        if (header != stored::header(Variant::STRING) && header != stored::header(Variant::STRING_NAME)) {
            pass_over(header, 1, copied);
            return std::nullopt;
        }
        const auto text = take_content(take_header(copied), copied);
        return std::string_view(reinterpret_cast<const char*>(text.data()), text.size());
    }

    /// A key that is none of the names may still be one of them once the engine has decoded it, which may
    /// drop or replace some bytes.
    void check_other_key(std::string_view key) {
        if (std::ranges::any_of(key,
                                [](char byte) { return byte == 0 || static_cast<uint8_t>(byte) > 0x7F; })) {
            give_up();
        }
    }

    /// Values of the kinds that a song holds; any other is left to the engine.
    void pass_over(uint32_t header, int depth, std::vector<uint8_t>* copied) {
        if (depth > deepest_passed_over) {
            return give_up();
        }
        switch (header) {
        case stored::header(Variant::NIL):
            return;
        case stored::header(Variant::BOOL):
        case stored::header(Variant::INT):
        case stored::header(Variant::FLOAT):
            take_content(stored::word_size, copied);
            return;
        case stored::header(Variant::INT, stored::wide_flag):
        case stored::header(Variant::FLOAT, stored::wide_flag):
        case stored::header(Variant::VECTOR2):
        case stored::header(Variant::VECTOR2I):
            take_content(2 * stored::word_size, copied);
            return;
        case stored::header(Variant::STRING):
        case stored::header(Variant::STRING_NAME):
            take_content(take_header(copied), copied);
            return;
        case stored::header(Variant::ARRAY):
            for (uint32_t count = take_header(copied) & stored::count_mask; count > 0 && !stopped();
                 --count) {
                pass_over(take_header(copied), depth + 1, copied);
            }
            return;
        case stored::header(Variant::DICTIONARY):
            for (uint32_t count = take_header(copied) & stored::count_mask; count > 0 && !stopped();
                 --count) {
                pass_over(take_header(copied), depth + 1, copied);
                pass_over(take_header(copied), depth + 1, copied);
            }
            return;
        default:
            return give_up();
        }
    }

    /// An array of dictionaries, each read as `song_keys` reads one record; the array's header is taken.
    template <class Record>
    void read_list(uint32_t header, ModelList<Record>& list) {
        if (header != stored::header(Variant::ARRAY)) {
            return give_up();
        }
        const uint32_t count = bytes_.take_word() & stored::count_mask;
        // A damaged count must not make room for more than the rest of the file, whose bytes each record
        // then takes up as it is read.
        list = {};
        list.reserve(static_cast<size_t>(std::min<uint64_t>(count, bytes_.remaining() / sizeof(Record))));
        StoredFields fields;
        for (uint32_t index = 0; index < count && !stopped(); ++index) {
            read_record(bytes_.take_word(), list.push_back({}), fields);
        }
    }

    template <class Record>
    void read_record(uint32_t header, Record& record, StoredFields& fields) {
        if (header != stored::header(Variant::DICTIONARY)) {
            return give_up();
        }
        const FieldKeys& keys = field_keys<Record>();
        size_t expected = 0;
        for (uint32_t count = bytes_.take_word() & stored::count_mask; count > 0 && !stopped(); --count) {
            if (expected < keys.count && !keys.is_list[expected]) {
                if (const std::optional<int32_t> number =
                        bytes_.take_small_whole(keys.stored_names[expected])) {
                    store_whole(fields.set(expected++), *number);
                    continue;
                }
            }
            size_t index = expected;
            if (expected == keys.count || !bytes_.take_if(keys.stored_names[expected])) {
                const std::optional<std::string_view> key = take_key(nullptr);
                index = key ? find_key(keys, *key) : keys.count;
            }
            if (index == keys.count) {
                pass_over(bytes_.take_word(), 1, nullptr);
                continue;
            }
            const uint32_t header = bytes_.take_word();
            if (keys.is_list[index]) {
                song_keys(FieldAt{index, [&](auto& field) { read_list_field(header, field); }}, record);
            } else {
                read_field(header, fields.set(index));
            }
            expected = index + 1;
        }
        if (!stopped()) {
            song_keys(StoredFieldReader{fields}, record);
        }
        fields.clear();
    }

    /// The field's index, or the number of fields for a key that is none of them.
    size_t find_key(const FieldKeys& keys, std::string_view key) {
        const auto end = keys.names.begin() + static_cast<ptrdiff_t>(keys.count);
        const auto index = static_cast<size_t>(std::find(keys.names.begin(), end, key) - keys.names.begin());
        if (index == keys.count) {
            check_other_key(key);
        }
        return index;
    }

    /// A later value under the same key takes the place of an earlier one, as in the engine's dictionary.
    void read_field(uint32_t header, StoredField& field) {
        if (header == stored::header(Variant::INT) ||
            header == stored::header(Variant::INT, stored::wide_flag)) {
            store_whole(field, bytes_.take_whole(header));
        } else if (header == stored::header(Variant::ARRAY) ||
                   header == stored::header(Variant::DICTIONARY)) {
            give_up();
        } else {
            field.present = true;
            field.other = take_other(header);
        }
    }

    static void store_whole(StoredField& field, int64_t number) {
        field.present = true;
        field.other.reset();
        field.whole = number;
    }

    void read_list_field(uint32_t header, auto& field) {
        if constexpr (is_model_list<std::remove_cvref_t<decltype(field)>>) {
            read_list(header, field);
        }
    }

    /// A value that is not a whole number, as the engine decodes it.
    std::optional<Variant> take_other(uint32_t header) {
        std::vector<uint8_t> value;
        append(&value, &header, sizeof header);
        pass_over(header, 1, &value);
        if (stopped()) {
            return std::nullopt;
        }
        return UtilityFunctions::bytes_to_var(to_packed(value));
    }

    static PackedByteArray to_packed(const std::vector<uint8_t>& bytes) {
        PackedByteArray packed;
        packed.resize(std::ssize(bytes));
        std::memcpy(packed.ptrw(), bytes.data(), bytes.size());
        return packed;
    }

    FileBytes& bytes_;
    std::vector<uint8_t> rest_; ///< The song dictionary without the contents rows.
    bool given_up_ = false;
};

} // namespace

Failure read_song_file(const String& path, StoredSong& song) {
    Ref<FileAccess> file;
    int64_t length = 0;
    if (Failure failure = open_stored_value(path, file, length)) {
        return failure;
    }
    FileBytes bytes(*file.ptr(), length);
    if (SongDecoder(bytes).read(song)) {
        return {};
    }
    file.unref();
    song = {};
    return read_dictionary_file(path, song.dictionary);
}

Failure write_song_file(const String& path, const SongFileNotes& notes) {
    return write_song_file(path, notes, {model_state(), edit_context().id_gen});
}

Failure write_song_file(const String& path, const SongFileNotes& notes, const SongToWrite& source) {
    Measure measure;
    SongEncoder(measure, source, notes).put_song();
    if (measure.length > std::numeric_limits<uint32_t>::max()) {
        return "The song is too large for its file";
    }
    FileReplacement file;
    if (Failure failure = file.open(path)) {
        return failure;
    }
    ChunkedFile chunks(*file.operator->());
    const auto length = static_cast<uint32_t>(measure.length);
    chunks.put(&length, sizeof length);
    SongEncoder(chunks, source, notes).put_song();
    chunks.finish();
    return file.commit(static_cast<int64_t>(stored::length_prefix_size + measure.length));
}

} // namespace wh
