/*
 * Implements Dictionary as a list of entries in insertion order, with a hash index added once
 * there are many. Lookups, insertions and erasures hash the key once and go through locate, which
 * searches either the list or the index. The index stores list iterators, which stay valid while
 * other entries come and go. Apart from the recent keys, which are shared between threads under a
 * mutex, nothing here locks.
 */
#include "core/access.hpp"
#include "core/containers.hpp"
#include "core/singleton.hpp"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

using namespace godot;
using host::DictionaryEntry;

namespace {

thread_local uint64_t key_comparisons = 0;

/// Whether an entry's key is `key`, which hashes as `hash`.
bool holds_key(const DictionaryEntry& entry, const Variant& key, uint32_t hash) {
    // Comparing the stored hashes first spares most keys the full comparison, and only full
    // comparisons are counted.
    if (entry.hash != hash) {
        return false;
    }
    ++key_comparisons;
    return host::matches(entry.key, key);
}

/// An equal text that was a key lately, or else the key itself. Many records with the same keys
/// then share their characters, which halves the memory that they take.
Variant shared_key(const Variant& key, uint32_t hash) {
    constexpr size_t slot_count = 1021;
    struct RecentKeys {
        std::mutex mutex;
        Variant slots[slot_count];
    };
    if (key.get_type() != Variant::STRING) {
        return key;
    }
    RecentKeys& recent = *host::lasting_instance<RecentKeys>();
    const std::scoped_lock lock(recent.mutex);
    // Each slot remembers one key, and a different key that lands there replaces it. Hashes 8 and
    // 1029 both use slot 8. A replaced key costs only lost sharing, as dictionaries hold their own
    // Variant.
    Variant& slot = recent.slots[hash % slot_count];
    if (!host::matches(slot, key)) {
        slot = key;
    }
    return slot;
}

/// Most dictionaries are records of a few keys, and are quickest searched from end to end. Larger ones get an
/// index.
class Table {
public:
    using Position = std::list<DictionaryEntry>::iterator;

    const std::list<DictionaryEntry>& entries() const { return entries_; }

    Variant* find(const Variant& key) {
        const Position position = locate(key, host::key_hash(key));
        return position == entries_.end() ? nullptr : &position->value;
    }

    Variant& find_or_add(const Variant& key) {
        const uint32_t hash = host::key_hash(key);
        Position position = locate(key, hash);
        if (position == entries_.end()) {
            // Here position is the end of the list, so the new entry goes last and the insertion
            // order is kept. Its value starts as nil.
            position = entries_.insert(position, {hash, shared_key(key, hash), {}});
            index_new_entries();
        }
        return position->value;
    }

    bool erase(const Variant& key) {
        const Position position = locate(key, host::key_hash(key));
        if (position == entries_.end()) {
            return false;
        }
        // The index slot has to go first, while the iterator is still valid. Several entries can
        // have the same hash, so the slot is recognised by its position and not by the hash alone.
        if (index_) {
            const auto [first, last] = index_->equal_range(position->hash);
            index_->erase(
                std::find_if(first, last, [position](const auto& slot) { return slot.second == position; }));
        }
        entries_.erase(position);
        return true;
    }

private:
    using Index = std::unordered_multimap<uint32_t, Position>;
    // The seventeenth entry brings the index into being. It then stays, even if the dictionary
    // shrinks again.
    static constexpr size_t max_unindexed = 16;

    Position locate(const Variant& key, uint32_t hash) {
        if (!index_) {
            return std::ranges::find_if(
                entries_, [&](const DictionaryEntry& entry) { return holds_key(entry, key, hash); });
        }
        const auto [first, last] = index_->equal_range(hash);
        const auto found =
            std::find_if(first, last, [&](const auto& slot) { return holds_key(*slot.second, key, hash); });
        return found == last ? entries_.end() : found->second;
    }

    void index_new_entries() {
        if (!index_ && entries_.size() > max_unindexed) {
            index_ = std::make_unique<Index>();
        }
        // Entries without a slot are always at the end of the list, so walking backwards until the
        // sizes agree reaches just those. At 17 entries a new index takes in all 17; at 18 a
        // single step is enough.
        for (Position position = entries_.end(); index_ && index_->size() < entries_.size();) {
            --position;
            index_->emplace(position->hash, position);
        }
    }

    std::list<DictionaryEntry> entries_;
    std::unique_ptr<Index> index_;
};

// A const Dictionary still gives a mutable table: the constness covers the handle and not the
// contents.
Table& table_of(const Dictionary& dictionary) {
    return internal::content<Table>(internal::Access::data(dictionary));
}

// Walks the entries in insertion order, so keys and values of an unchanged dictionary correspond
// by position.
Array column(const Dictionary& dictionary, Variant DictionaryEntry::*member) {
    Array array;
    for (const DictionaryEntry& entry : host::entries(dictionary)) {
        array.push_back(entry.*member);
    }
    return array;
}

} // namespace

const std::list<DictionaryEntry>& host::entries(const Dictionary& dictionary) {
    return table_of(dictionary).entries();
}

uint64_t host::dictionary_key_comparisons() {
    return key_comparisons;
}

namespace godot {

Dictionary::Dictionary() : data_(new internal::Block<Table>) {}

int64_t Dictionary::size() const {
    return std::ssize(host::entries(*this));
}

bool Dictionary::has(const Variant& key) const {
    return table_of(*this).find(key) != nullptr;
}

bool Dictionary::erase(const Variant& key) {
    return table_of(*this).erase(key);
}

Variant Dictionary::get(const Variant& key, const Variant& fallback) const {
    const Variant* value = table_of(*this).find(key);
    return value ? *value : fallback;
}

Array Dictionary::keys() const {
    return column(*this, &DictionaryEntry::key);
}

Array Dictionary::values() const {
    return column(*this, &DictionaryEntry::value);
}

Dictionary Dictionary::duplicate(bool deep) const {
    Dictionary copy;
    for (const DictionaryEntry& entry : host::entries(*this)) {
        // Keys are taken over as they are even in a deep copy; only values are duplicated.
        // Inserting in list order gives the copy the same order.
        copy[entry.key] = deep ? entry.value.duplicate(deep) : entry.value;
    }
    return copy;
}

bool Dictionary::operator==(const Dictionary& other) const {
    // Order doesn't matter. Keys within a dictionary are distinct, so with equal sizes it is
    // enough to find each entry of one in the other.
    return size() == other.size() &&
           std::ranges::all_of(host::entries(*this), [&](const DictionaryEntry& entry) {
               const Variant* value = table_of(other).find(entry.key);
               return value && host::matches(entry.value, *value);
           });
}

const Variant& Dictionary::operator[](const Variant& key) const {
    // The function returns a reference, so a missing key needs an object that outlives the call.
    static const Variant none;
    const Variant* value = table_of(*this).find(key);
    ERR_FAIL_NULL_V_MSG(value, none, "A constant Dictionary has no key " + key.stringify() + ".");
    return *value;
}

Variant& Dictionary::operator[](const Variant& key) {
    // Reading a missing key through this overload adds it with a nil value; get and has leave the
    // dictionary unchanged.
    return table_of(*this).find_or_add(key);
}

} // namespace godot
