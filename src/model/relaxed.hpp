// A value that one thread may write while another reads it.
#pragma once

#include <atomic>

namespace wh {

/// Reads and writes like a plain `T`, but every access, copying included, is a relaxed atomic one: a reader
/// sees the old value or the new and nothing is ordered by it. Use `get()` where the type must be exact, as
/// in `std::max`, `auto` or `?:`.
template <class T>
class Relaxed {
public:
    constexpr Relaxed(T value = {}) : value_(value) {}
    Relaxed(const Relaxed& other) : value_(other.get()) {}

    Relaxed& operator=(const Relaxed& other) { return *this = other.get(); }
    Relaxed& operator=(T value) {
        value_.store(value, std::memory_order_relaxed);
        return *this;
    }

    T get() const { return value_.load(std::memory_order_relaxed); }
    operator T() const { return get(); }

private:
    static_assert(std::atomic<T>::is_always_lock_free);
    std::atomic<T> value_;
};

} // namespace wh
