// A value that one thread may write while another reads it.
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>

namespace wh {

/// Reads and writes like a plain `T`, but every access, copying included, is a relaxed atomic one: a reader
/// sees the old value or the new and nothing is ordered by it. Use `get()` where the type must be exact, as
/// in `std::max`, `auto` or `?:`.
template <class T>
class Relaxed {
public:
    constexpr Relaxed(T value = {}) : bits_(std::bit_cast<Bits>(value)) {}
    Relaxed(const Relaxed& other) : bits_(std::bit_cast<Bits>(other.get())) {}

    Relaxed& operator=(const Relaxed& other) { return *this = other.get(); }
    Relaxed& operator=(T value) {
        bits_.store(std::bit_cast<Bits>(value), std::memory_order_relaxed);
        return *this;
    }

    T get() const { return std::bit_cast<T>(bits_.load(std::memory_order_relaxed)); }
    operator T() const { return get(); }

private:
    /// Held as an unsigned integer of the same size: an atomic of a record, such as a vector of two floats,
    /// is lock-free too, but some compilers reach it only through a call into libatomic.
    using Bits = decltype([] {
        if constexpr (sizeof(T) == 1) {
            return uint8_t{};
        } else if constexpr (sizeof(T) == 2) {
            return uint16_t{};
        } else if constexpr (sizeof(T) == 4) {
            return uint32_t{};
        } else {
            static_assert(sizeof(T) == 8, "a Relaxed value fits in a machine word");
            return uint64_t{};
        }
    }());
    static_assert(std::atomic<Bits>::is_always_lock_free);

    std::atomic<Bits> bits_;
};

} // namespace wh
