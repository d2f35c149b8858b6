// The hash for every set, map and index whose keys are ids. A song file chooses its own ids, and the standard
// hash of an integer is the integer itself, so a file whose ids are all multiples of a table's bucket count
// would put them in one bucket, and each lookup would then walk all of them. This one mixes each id with a
// key drawn afresh in each run, so that no file can know which ids share a bucket.
//
// A keyed container's order differs from run to run: nothing that is saved, shown, exported or counted may
// follow it.
#pragma once

#include "model/types.hpp"

#include <bit>
#include <cstdint>
#include <random>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace wh {

/// Drawn when the process first needs it; the same for every thread after that.
inline uint64_t id_hash_key() {
    static const uint64_t key = [] {
        std::random_device device;
        return uint64_t{device()} << 32 | device();
    }();
    return key;
}

/// Every bit of the result depends on every bit of the id and of the key.
inline uint64_t keyed_id_hash(uint64_t id, uint64_t key = id_hash_key()) {
    uint64_t mixed = (id ^ key) * 0x9e3779b97f4a7c15;
    mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9;
    mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111eb;
    return mixed ^ (mixed >> 31);
}

/// Of a pair, the page's id keyed with the hash of the other: every bit of both reaches every bit.
inline uint64_t keyed_id_hash(RecordKey key) {
    return keyed_id_hash(key.page_id, keyed_id_hash(key.id));
}

struct IdHash {
    size_t operator()(EntityId id) const { return static_cast<size_t>(keyed_id_hash(id)); }
};

using IdHashSet = std::unordered_set<EntityId, IdHash>;

template <class Value>
using IdHashMap = std::unordered_map<EntityId, Value, IdHash>;

/// A map from ids to small values in one block, probed in turn from each id's keyed hash: made afresh from
/// the song in one pass, it allocates once rather than for each entry. An entry stays once added, so a value
/// that stands for none takes the place of an erase. Id 0 is no key.
template <class Value>
class FlatIdMap {
public:
    /// Empties it, with room for `count` entries before it grows.
    void clear(size_t count = 0) {
        slots_.assign(std::bit_ceil(2 * count + 2), {});
        size_ = 0;
    }

    /// Null if the id has no entry.
    Value* find(EntityId id) {
        Slot& slot = slots_[slot_of(id)];
        return id != 0 && slot.id == id ? &slot.value : nullptr;
    }
    const Value* find(EntityId id) const {
        const Slot& slot = slots_[slot_of(id)];
        return id != 0 && slot.id == id ? &slot.value : nullptr;
    }

    /// The id's entry, added with `value` if it had none; and whether it was added.
    std::pair<Value*, bool> try_emplace(EntityId id, Value value) {
        if (2 * (size_ + 1) > slots_.size()) {
            grow();
        }
        Slot& slot = slots_[slot_of(id)];
        const bool is_new = slot.id != id;
        if (is_new) {
            slot = {id, std::move(value)};
            ++size_;
        }
        return {&slot.value, is_new};
    }

private:
    struct Slot {
        EntityId id = 0;
        Value value{};
    };

    /// Where the id is, or the free slot where it would go. At most half the slots are taken.
    size_t slot_of(EntityId id) const {
        const size_t mask = slots_.size() - 1;
        size_t at = static_cast<size_t>(keyed_id_hash(id)) & mask;
        while (slots_[at].id != 0 && slots_[at].id != id) {
            at = (at + 1) & mask;
        }
        return at;
    }

    void grow() {
        std::vector<Slot> old =
            std::exchange(slots_, std::vector<Slot>(std::max<size_t>(2, 2 * slots_.size())));
        for (Slot& slot : old) {
            if (slot.id != 0) {
                slots_[slot_of(slot.id)] = std::move(slot);
            }
        }
    }

    std::vector<Slot> slots_ = std::vector<Slot>(2);
    size_t size_ = 0;
};

} // namespace wh
