/*
 * Draws two `random_device` values into one 64-bit key, once even when threads race.
 */
#include "model/keyed_hash.hpp"

#include <random>

namespace wh {

uint64_t run_hash_key() {
    static const uint64_t key = [] {
        std::random_device device;
        return (uint64_t{device()} << 32) ^ device();
    }();
    return key;
}

} // namespace wh
