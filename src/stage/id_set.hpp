// A set of ids for testing every note of a page against a selection. It is built anew for each use, so it
// lives in one block: a standard hash set would spend the frame allocating nodes.
#pragma once

#include "model/model.hpp"

#include <bit>
#include <cstddef>
#include <vector>

namespace wh {

/// Never holds 0.
class IdSet {
public:
    template <class Ids>
    explicit IdSet(const Ids& ids) : slots_(std::bit_ceil(2 * ids.size() + 1)) {
        for (const EntityId id : ids) {
            slots_[slot_of(id)] = id;
        }
    }

    bool contains(EntityId id) const { return slots_[slot_of(id)] != 0; }

private:
    /// The slot that holds `id`, or the free one where it belongs.
    size_t slot_of(EntityId id) const {
        constexpr uint64_t golden_ratio = 0x9e3779b97f4a7c15;
        const size_t mask = slots_.size() - 1;
        size_t slot = static_cast<size_t>((id * golden_ratio) >> 32) & mask;
        while (slots_[slot] != 0 && slots_[slot] != id) {
            slot = (slot + 1) & mask;
        }
        return slot;
    }

    std::vector<EntityId> slots_;
};

} // namespace wh
