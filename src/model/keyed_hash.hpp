// A hash for tables whose keys come from files. Its key is drawn afresh in each run, so that a file can't
// choose ids that all land in one bucket. Nothing that is saved, shown or counted may follow the order of a
// table hashed with it.
#pragma once

#include "model/types.hpp"

#include <cstddef>
#include <cstdint>

namespace wh {

/// Drawn once per run.
uint64_t run_hash_key();

struct KeyedHash {
    size_t operator()(uint64_t value) const { return static_cast<size_t>(mix(value ^ run_hash_key())); }
    size_t operator()(const RecordKey& key) const {
        return static_cast<size_t>(mix(mix(key.id ^ run_hash_key()) ^ key.page_id));
    }

private:
    /// The finaliser of splitmix64: every bit of the input reaches every bit of the result.
    static uint64_t mix(uint64_t value) {
        value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9;
        value = (value ^ (value >> 27)) * 0x94d049bb133111eb;
        return value ^ (value >> 31);
    }
};

} // namespace wh
