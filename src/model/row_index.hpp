// Where each pair of keys first stands in a table of contents rows, so that finding a row takes no search.
// Private to the model, which keeps one beside each table and tells it of every change of that table, under
// the writer side as the table itself.
//
// Invariant: for each key pair in the table, the place of its first row and the number of its rows. Places
// are stored counted from `origin_`, so that a change re-numbers only the rows on its shorter side, as the
// list itself shifts only those: moving the origin by one re-numbers all the others at once.
#pragma once

#include "model/model_list.hpp"
#include "model/types.hpp"

#include <bit>
#include <cstdint>
#include <unordered_map>

namespace wh {

/// `Row` is a contents row; `key_of` gives its pair.
template <class Row>
class RowIndex {
public:
    /// The place of the first row with that key, or `none`.
    static constexpr size_t none = SIZE_MAX;

    size_t find(RecordKey key) const {
        const auto found = entries_.find(key);
        return found == entries_.end() ? none : place(found->second);
    }

    void rebuild(const ModelList<Row>& rows) {
        entries_.clear();
        origin_ = 0;
        for (size_t index = 0; index < rows.size(); ++index) {
            ++entries_.try_emplace(key_of(rows[index]), Entry{stored(index), 0}).first->second.count;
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
        Entry& entry = entries_.try_emplace(key_of(rows[index]), Entry{stored(index), 0}).first->second;
        if (entry.count++ > 0 && place(entry) > index) {
            entry.place = stored(index);
        }
    }

    /// After `rows.remove_at(index)` took out a row with the key `removed`.
    void removed(const ModelList<Row>& rows, size_t index, RecordKey removed) {
        const auto found = entries_.find(removed);
        const bool was_first = place(found->second) == index;
        const bool is_gone = --found->second.count == 0;
        if (is_gone) {
            entries_.erase(found);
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
            entries_.at(removed).place = stored(first_from(rows, index, removed));
        }
    }

private:
    struct Entry {
        int64_t place = 0; ///< Counted from `origin_`.
        size_t count = 0;
    };

    /// Distinct for distinct pairs of 32-bit ids. The rows of one page hash to neighbouring buckets, so a
    /// walk through the instruments reads the index in order.
    struct KeyHash {
        size_t operator()(RecordKey key) const {
            return static_cast<size_t>(key.id ^ std::rotl(key.page_id, 32));
        }
    };

    int64_t stored(size_t index) const { return static_cast<int64_t>(index) + origin_; }
    size_t place(const Entry& entry) const { return static_cast<size_t>(entry.place - origin_); }

    /// A row that moved from `from` to `to`. Only a first row's entry changes; a pass that moves places up
    /// walks down the table, and one that moves them down walks up, so no entry is moved twice.
    void renumber(const Row& row, size_t from, size_t to) {
        Entry& entry = entries_.find(key_of(row))->second;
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

    std::unordered_map<RecordKey, Entry, KeyHash> entries_;
    int64_t origin_ = 0;
};

} // namespace wh
