// A table of contents rows, which owns the rows and the index that finds one by its pair of keys. Both change
// only through its operations, so no change of the rows can leave the index behind.
//
// The rows are held by pointer, which is what makes a long table quick to change: an insertion or a removal
// shifts pointers, not rows. The index maps each pair to the first row that has it, also by pointer, so that
// no change of the table renumbers it.
//
// The index lies in one open-addressed block, in which the pairs of neighbouring ids stand side by side. On
// 40,000 instruments this made splitting a page and adding an instrument a third quicker than a keyed hash of
// the pair alone in the same block, and three times quicker than a `std::unordered_map`, though its probes
// are longer. A song file chooses its own ids, so the hash is keyed afresh in each run.
//
// A table of the song changes only on the main thread, under a `WriteLock`. The key pair of a row that is in
// the table is never changed in place.
#pragma once

#include "model/id_hash.hpp"
#include "model/model_list.hpp"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

namespace wh {

/// For each key pair, the first row that has it and the number of rows that do. The entries lie in one
/// open-addressed block, probed linearly.
template <class Row>
class FirstRowIndex {
public:
    struct Entry {
        RecordKey key;
        Row* row = nullptr;
        size_t count =
            0; ///< Of rows with the pair: none in a free entry, more than one only in a damaged song.
    };

    FirstRowIndex() = default;
    FirstRowIndex(FirstRowIndex&& other) noexcept { *this = std::move(other); }
    FirstRowIndex& operator=(FirstRowIndex&& other) noexcept {
        entries_ = std::move(other.entries_);
        used_ = std::exchange(other.used_, 0);
        return *this;
    }

    /// Null if no row has the pair.
    Entry* find(RecordKey key) const {
        if (entries_.empty()) {
            return nullptr;
        }
        for (size_t slot = home(key);; slot = next(slot)) {
            Entry& entry = entries_[slot];
            if (entry.count == 0) {
                return nullptr;
            }
            if (entry.key == key) {
                return &entry;
            }
        }
    }

    /// The entry of the pair, which is new, with no rows yet, if the pair had none.
    Entry& add(RecordKey key) {
        if (!fits(used_ + 1, entries_.size())) {
            regrow(std::max(entries_.size() * 2, least_capacity));
        }
        size_t slot = home(key);
        for (; entries_[slot].count > 0; slot = next(slot)) {
            if (entries_[slot].key == key) {
                return entries_[slot];
            }
        }
        ++used_;
        return entries_[slot] = Entry{key};
    }

    /// Frees the entry and moves up each later one of its run that could then be found no more.
    void erase(Entry& entry) {
        size_t freed = static_cast<size_t>(&entry - entries_.data());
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

    void clear() {
        entries_.clear();
        used_ = 0;
    }

private:
    /// Of an id, the bits that choose its entry within a block; see `home`.
    static constexpr int block_bits = 4;
    static constexpr size_t least_capacity = size_t{1} << block_bits;

    /// Whether that many entries leave a block of `capacity` at most three quarters full.
    static bool fits(size_t count, size_t capacity) { return count <= capacity / 4 * 3; }

    /// Where the search for `key` starts. Ids that differ only in their last bits start in one block of
    /// entries, in their order, so that a walk through a page's rows in the order of their ids reads the
    /// index in order. Each block starts at a keyed hash of the other bits and the page.
    size_t home(RecordKey key) const {
        const size_t block = static_cast<size_t>(keyed_id_hash(RecordKey{key.id >> block_bits, key.page_id}));
        const size_t in_block = key.id & ((size_t{1} << block_bits) - 1);
        return ((block << block_bits) | in_block) & (entries_.size() - 1);
    }

    size_t next(size_t slot) const { return (slot + 1) & (entries_.size() - 1); }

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

    mutable std::vector<Entry> entries_; ///< A power of two of them, or none.
    size_t used_ = 0;                    ///< Entries that are not free.
};

/// `Row` is held by pointer, and `owner` is its first key; `page_id` is its second.
template <class Row, EntityId Row::*owner>
class ContentsTable {
    static_assert(held_by_pointer<Row>);

public:
    using value_type = Row;
    using iterator = typename ModelList<Row>::iterator;
    using const_iterator = typename ModelList<Row>::const_iterator;

    static RecordKey key_of(const Row& row) { return {row.*owner, row.page_id}; }

    ContentsTable() = default;
    /// Takes rows that were gathered elsewhere, as a file reader does.
    explicit ContentsTable(ModelList<Row> rows) : rows_(std::move(rows)) { rebuild_index(); }
    ContentsTable(const ContentsTable& other) : ContentsTable(other.rows_) {}
    ContentsTable(ContentsTable&& other) noexcept = default;
    ContentsTable& operator=(ContentsTable other) noexcept {
        rows_ = std::move(other.rows_);
        first_rows_ = std::move(other.first_rows_);
        return *this;
    }

    const ModelList<Row>& rows() const { return rows_; }
    size_t size() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    iterator begin() { return rows_.begin(); }
    iterator end() { return rows_.end(); }
    const_iterator begin() const { return rows_.begin(); }
    const_iterator end() const { return rows_.end(); }
    Row& operator[](size_t index) { return rows_[index]; }
    const Row& operator[](size_t index) const { return rows_[index]; }
    Row& front() { return rows_.front(); }
    const Row& front() const { return rows_.front(); }
    Row& back() { return rows_.back(); }
    const Row& back() const { return rows_.back(); }

    /// The first row with that pair, or null.
    Row* find(RecordKey key) const {
        const Entry* entry = first_rows_.find(key);
        return entry ? entry->row : nullptr;
    }

    /// The index of the first row with that pair, or `size()`. Searched outwards from the table's last hit,
    /// so walking the rows of a page in either direction costs one pass in all.
    size_t index_of(RecordKey key) const {
        const Row* row = find(key);
        return row ? place_of(row) : rows_.size();
    }

    /// Tells the next `index_of` where to start.
    void hint(size_t index) const { rows_.hint(index); }

    void reserve(size_t needed) { rows_.reserve(needed); }

    Row& insert(size_t index, Box<Row> box) {
        Row& row = rows_.insert(index, std::move(box));
        Entry& entry = first_rows_.add(key_of(row));
        if (entry.count++ == 0 || place_of(entry.row) > index) {
            entry.row = &row;
        }
        rows_.hint(index);
        return row;
    }

    Row& insert(size_t index, Row row) { return insert(index, Box<Row>(std::move(row))); }
    Row& push_back(Row row) { return insert(rows_.size(), std::move(row)); }

    /// The row, in the box it had in the table.
    Box<Row> remove_box_at(size_t index) {
        Box<Row> box = rows_.remove_box_at(index);
        Entry& entry = *first_rows_.find(key_of(*box));
        if (--entry.count == 0) {
            first_rows_.erase(entry);
        } else if (entry.row == &*box) {
            entry.row = &rows_[first_from(index, entry.key)];
        }
        rows_.hint(index);
        return box;
    }

    /// As `ModelList::remove_boxes_at`.
    std::vector<Box<Row>> remove_boxes_at(std::span<const size_t> indexes) {
        std::vector<Box<Row>> boxes = rows_.remove_boxes_at(indexes);
        // Only a pair that keeps a row after losing its first one, as only in a damaged song, needs a search.
        bool has_lost_a_first_row = false;
        for (const Box<Row>& box : boxes) {
            Entry& entry = *first_rows_.find(key_of(*box));
            if (--entry.count == 0) {
                first_rows_.erase(entry);
            } else {
                has_lost_a_first_row |= entry.row == &*box;
            }
        }
        if (has_lost_a_first_row) {
            find_first_rows_again();
        }
        return boxes;
    }

    /// As `ModelList::insert_boxes`.
    void insert_boxes(std::span<const size_t> indexes, std::vector<Box<Row>> boxes) {
        rows_.insert_boxes(indexes, std::move(boxes));
        bool has_repeats = false;
        for (const size_t index : indexes) {
            Entry& entry = first_rows_.add(key_of(rows_[index]));
            has_repeats |= entry.count++ > 0;
            entry.row = &rows_[index];
        }
        if (has_repeats) {
            find_first_rows_again();
        }
    }

    /// The row at `source` ends at `destination`; the others keep their order.
    void move(size_t source, size_t destination) {
        rows_.move(source, destination);
        Entry& entry = *first_rows_.find(key_of(rows_[destination]));
        if (entry.count > 1) {
            entry.row = &rows_[first_from(0, entry.key)];
        }
    }

    /// Keeps the store.
    void clear() {
        rows_.clear();
        first_rows_.clear();
    }

private:
    using Entry = typename FirstRowIndex<Row>::Entry;

    size_t place_of(const Row* row) const {
        return rows_.find_near_last_hit([row](const Row& in_table) { return &in_table == row; });
    }

    /// The index of the first row at or after `start` with that pair, which must be there.
    size_t first_from(size_t start, RecordKey key) const {
        while (key_of(rows_[start]) != key) {
            ++start;
        }
        return start;
    }

    /// Where a pair has more than one row, as only in a damaged song.
    void find_first_rows_again() {
        for (size_t index = rows_.size(); index-- > 0;) {
            first_rows_.find(key_of(rows_[index]))->row = &rows_[index];
        }
    }

    void rebuild_index() {
        first_rows_.clear();
        for (Row& row : rows_) {
            Entry& entry = first_rows_.add(key_of(row));
            if (entry.count++ == 0) {
                entry.row = &row;
            }
        }
    }

    ModelList<Row> rows_;
    FirstRowIndex<Row> first_rows_;
};

} // namespace wh
