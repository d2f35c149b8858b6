// The hash for every set, map and index whose keys are ids. A song file chooses its own ids, and the standard
// hash of an integer is the integer itself, so a file whose ids are all multiples of a table's bucket count
// would put them in one bucket, and each lookup would then walk all of them. This one mixes each id with a
// key drawn afresh in each run, so that no file can know which ids share a bucket.
//
// A keyed container's order differs from run to run: nothing that is saved, shown, exported or counted may
// follow it.
#pragma once

#include "model/types.hpp"

#include <cstdint>
#include <random>
#include <unordered_map>
#include <unordered_set>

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

} // namespace wh
