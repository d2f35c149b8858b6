// A set of ids for testing every note of a page against a selection. It is built anew for each use, so it
// has to be small and quick to fill: ids are handed out in sequence, and neighbours share a word of bits.
// It is kept in place of std::unordered_set for the stage's frames with thousands of notes selected: with
// the standard set, which allocates a node for each id, those frames of the stage benchmarks take about
// twice as long (frame_at_zoom_0/all_selected 9 ms against 19, frame_with_velocity_tool/all_selected
// 18 ms against 35 to 48).
#pragma once

#include "model/id_hash.hpp"
#include "model/model.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

namespace wh {

class IdSet {
public:
    template <class Ids>
    explicit IdSet(const Ids& ids) : slots_(std::bit_ceil(2 * most_words_for(ids) + 1)) {
        // Ids of one selection mostly follow each other, so the slot of the last one is tried first.
        Slot* last = nullptr;
        for (const EntityId id : ids) {
            const uint64_t word = id / ids_per_word;
            if (!last || last->word != word) {
                last = &slots_[slot_of(id)];
                last->word = word;
            }
            last->bits |= bit_of(id);
        }
    }

    bool contains(EntityId id) const { return (slots_[slot_of(id)].bits & bit_of(id)) != 0; }

    /// Answers as `contains` does, for ids that mostly follow each other: each word of them is looked up
    /// once.
    class Reader {
    public:
        explicit Reader(const IdSet& set) : set_(set) {}

        bool contains(EntityId id) {
            const uint64_t word = id / ids_per_word;
            if (word != word_) {
                word_ = word;
                bits_ = set_.slots_[set_.slot_of(id)].bits;
            }
            return (bits_ & bit_of(id)) != 0;
        }

    private:
        const IdSet& set_;
        uint64_t word_ = ~uint64_t{0}; ///< none: ids are far fewer
        uint64_t bits_ = 0;
    };

private:
    static constexpr uint64_t ids_per_word = 64;

    struct Slot {
        uint64_t word = 0;
        uint64_t bits = 0; ///< none in a free slot
    };

    static uint64_t bit_of(EntityId id) { return uint64_t{1} << id % ids_per_word; }

    static size_t most_words_for(const auto& ids) {
        if (ids.empty()) {
            return 0;
        }
        const auto [lowest, highest] = std::ranges::minmax(ids);
        return std::min<uint64_t>(ids.size(), highest / ids_per_word - lowest / ids_per_word + 1);
    }

    /// The slot that holds the word of `id`, or the free one where it belongs.
    size_t slot_of(EntityId id) const {
        const uint64_t word = id / ids_per_word;
        const size_t mask = slots_.size() - 1;
        // Keyed, as a song file chooses the ids of its selection.
        size_t slot = static_cast<size_t>(keyed_id_hash(word)) & mask;
        while (slots_[slot].bits != 0 && slots_[slot].word != word) {
            slot = (slot + 1) & mask;
        }
        return slot;
    }

    std::vector<Slot> slots_;
};

} // namespace wh
