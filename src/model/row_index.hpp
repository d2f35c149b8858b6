// Where each pair of keys first stands in a table of contents rows, so that finding a row takes no search.
// Private to the model, which keeps one beside each table and tells it of every change of that table, under
// the writer side as the table itself.
//
// Invariant: for each key pair in the table, the place of its first row and the number of its rows. Places
// are stored counted from `origin_`, so that a change re-numbers only the rows on its shorter side, as the
// list itself shifts only those: moving the origin by one re-numbers all the others at once.
//
// The entries lie in one open-addressed block, probed linearly, so that a lookup costs one miss of the cache
// where a chained map costs two. A song file chooses its own ids, so the hash is keyed afresh in each run:
// a file can't line its rows up in one long probe.
#pragma once

#include "model/model_list.hpp"
#include "model/types.hpp"

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace wh {

/// `Row` is a contents row; `key_of` gives its pair.
template <class Row>
class RowIndex {
public:
    /// The place of the first row with that key, or `none`.
    static constexpr size_t none = SIZE_MAX;

    size_t find(RecordKey key) const {
        const Entry* entry = entry_of(key);
        return entry ? place(*entry) : none;
    }

    void rebuild(const ModelList<Row>& rows) {
        entries_.assign(capacity_for(rows.size()), Entry{});
        used_ = 0;
        origin_ = 0;
        for (size_t index = 0; index < rows.size(); ++index) {
            Entry& entry = add(key_of(rows[index]), index);
            ++entry.count;
        }
    }

    /// After `rows.insert(index, ...)`.
    void inserted(const ModelList<Row>& rows, size_t index) {
        if (index < rows.size() - 1 - index) {
            --origin_; // Every row reads one place later, so those before the new one are put back.
            for (size_t before = 0; before < index; ++before) {
                renumber(rows[before], before + 1, before);
            }
        } else {
            for (size_t after = rows.size() - 1; after > index; --after) {
                renumber(rows[after], after - 1, after);
            }
        }
        if (!fits(used_ + 1, entries_.size())) {
            regrow(capacity_for(used_ + 1));
        }
        Entry& entry = add(key_of(rows[index]), index);
        if (entry.count++ > 0 && place(entry) > index) {
            entry.place = stored(index);
        }
    }

    /// After `rows.remove_at(index)` took out a row with the key `removed`.
    void removed(const ModelList<Row>& rows, size_t index, RecordKey removed) {
        Entry* entry = entry_of(removed);
        const bool was_first = place(*entry) == index;
        const bool is_gone = --entry->count == 0;
        if (is_gone) {
            erase(static_cast<size_t>(entry - entries_.data()));
        }
        if (index < rows.size() - index) {
            ++origin_; // Every row reads one place earlier, so those before the removed one are put back.
            for (size_t before = index; before-- > 0;) {
                renumber(rows[before], before - 1, before);
            }
        } else {
            for (size_t after = index; after < rows.size(); ++after) {
                renumber(rows[after], after + 1, after);
            }
        }
        if (was_first && !is_gone) {
            entry_of(removed)->place = stored(first_from(rows, index, removed));
        }
    }

private:
    struct Entry {
        RecordKey key;
        int64_t place = 0; ///< Counted from `origin_`.
        size_t count = 0;  ///< None in a free entry.
    };

    /// Of an id, the bits that choose its entry within a block; see `home`.
    static constexpr int block_bits = 4;

    /// Whether that many entries leave a block of `capacity` at most three quarters full.
    static bool fits(size_t count, size_t capacity) { return count <= capacity / 4 * 3; }

    /// The least power of two, from 16, that `count` entries fit.
    static size_t capacity_for(size_t count) {
        size_t capacity = 16;
        while (!fits(count, capacity)) {
            capacity *= 2;
        }
        return capacity;
    }

    /// Where the search for `key` starts. Ids that differ only in their last bits start in one block of
    /// entries, in their order, so that a walk through a page's rows in the order of their ids reads the
    /// index in order. Each block starts at a keyed mix of the other bits and the page.
    size_t home(RecordKey key) const {
        uint64_t mixed = ((key.id >> block_bits) ^ seed_) * 0x9e3779b97f4a7c15;
        mixed = (mixed ^ (mixed >> 29) ^ key.page_id) * 0xbf58476d1ce4e5b9;
        mixed ^= mixed >> 32;
        const uint64_t in_block = key.id & ((1 << block_bits) - 1);
        return static_cast<size_t>((mixed << block_bits) | in_block) & (entries_.size() - 1);
    }

    size_t next(size_t slot) const { return (slot + 1) & (entries_.size() - 1); }

    const Entry* entry_of(RecordKey key) const {
        if (entries_.empty()) {
            return nullptr;
        }
        for (size_t slot = home(key);; slot = next(slot)) {
            const Entry& entry = entries_[slot];
            if (entry.count == 0) {
                return nullptr;
            }
            if (entry.key == key) {
                return &entry;
            }
        }
    }

    Entry* entry_of(RecordKey key) { return const_cast<Entry*>(std::as_const(*this).entry_of(key)); }

    /// The entry for `key`; a new one, with no rows yet, stands at `index`. There must be room.
    Entry& add(RecordKey key, size_t index) {
        size_t slot = home(key);
        for (; entries_[slot].count > 0; slot = next(slot)) {
            if (entries_[slot].key == key) {
                return entries_[slot];
            }
        }
        ++used_;
        return entries_[slot] = Entry{key, stored(index), 0};
    }

    /// Frees the entry and moves up each later one of its run that may then be found no more.
    void erase(size_t freed) {
        for (size_t slot = next(freed); entries_[slot].count > 0; slot = next(slot)) {
            const size_t wanted = home(entries_[slot].key);
            // The entry can fill the gap unless its search starts after the gap, cyclically up to itself.
            const bool starts_after_gap =
                freed <= slot ? freed < wanted && wanted <= slot : freed < wanted || wanted <= slot;
            if (!starts_after_gap) {
                entries_[freed] = entries_[slot];
                freed = slot;
            }
        }
        entries_[freed] = Entry{};
        --used_;
    }

    void regrow(size_t capacity) {
        std::vector<Entry> old(capacity);
        old.swap(entries_);
        for (const Entry& entry : old) {
            if (entry.count > 0) {
                size_t slot = home(entry.key);
                while (entries_[slot].count > 0) {
                    slot = next(slot);
                }
                entries_[slot] = entry;
            }
        }
    }

    int64_t stored(size_t index) const { return static_cast<int64_t>(index) + origin_; }
    size_t place(const Entry& entry) const { return static_cast<size_t>(entry.place - origin_); }

    /// A row that moved from `from` to `to`. Only a first row's entry changes; a pass that moves places up
    /// walks down the table, and one that moves them down walks up, so no entry is moved twice.
    void renumber(const Row& row, size_t from, size_t to) {
        Entry& entry = *entry_of(key_of(row));
        if (place(entry) == from) {
            entry.place = stored(to);
        }
    }

    static size_t first_from(const ModelList<Row>& rows, size_t start, RecordKey key) {
        for (size_t index = start;; ++index) {
            if (key_of(rows[index]) == key) {
                return index;
            }
        }
    }

    std::vector<Entry> entries_;
    size_t used_ = 0; ///< Entries that are not free.
    int64_t origin_ = 0;
    uint64_t seed_ = (uint64_t{std::random_device()()} << 32) ^ std::random_device()();
};

} // namespace wh
