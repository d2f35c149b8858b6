// The growable array that holds everything in the song.
#pragma once

#include "model/relaxed.hpp"
#include "model/retired_stores.hpp"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace wh {

/// Owns its elements, which lie in one block. A pointer to one is good until the list next changes.
/// A list of the song changes only on the main thread, under a `WriteLock`. Indexes are not checked.
///
/// The store may have room at both ends, and a change shifts whichever side of it is shorter. Filling or
/// emptying a long list from the front thus costs as little as from the back.
template <class T>
class ModelList {
public:
    using value_type = T;

    ModelList() = default;
    ModelList(const ModelList& other) {
        reserve(other.count_);
        std::copy(other.begin(), other.end(), items_);
        count_ = other.count_;
    }
    ModelList(ModelList&& other) noexcept { swap(other); }
    ModelList& operator=(ModelList other) noexcept {
        swap(other);
        return *this;
    }
    ~ModelList() { release(store_); }

    size_t size() const { return count_; }
    size_t capacity() const { return capacity_; }
    bool empty() const { return count_ == 0; }

    T* begin() { return items_; }
    T* end() { return items_ + count_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + count_; }
    T& operator[](size_t index) { return items_[index]; }
    const T& operator[](size_t index) const { return items_[index]; }
    T& front() { return items_[0]; }
    const T& front() const { return items_[0]; }
    T& back() { return items_[count_ - 1]; }
    const T& back() const { return items_[count_ - 1]; }

    /// The first store is a multiple of eight elements and later ones double. True if the store was replaced.
    bool reserve(size_t needed) {
        if (needed <= capacity_) {
            return false;
        }
        size_t capacity = capacity_ > 0 ? capacity_ : (needed + granule - 1) / granule * granule;
        while (capacity < needed) {
            capacity *= 2;
        }
        T* store = new T[capacity]();
        std::move(begin(), end(), store);
        release(std::exchange(store_, store));
        items_ = store;
        capacity_ = capacity;
        return true;
    }

    T& insert(size_t index, T element) {
        reserve(count_ + 1);
        if (is_in_front_half(index)) {
            make_room_in_front();
            shift(items_ - 1, items_, index);
            --items_;
        } else {
            make_room_behind();
            shift(items_ + index + 1, items_ + index, count_ - index);
        }
        ++count_;
        return items_[index] = std::move(element);
    }

    T& push_back(T element) { return insert(count_, std::move(element)); }

    T remove_at(size_t index) {
        T element = std::move(items_[index]);
        --count_;
        if (is_in_front_half(index)) {
            shift(items_ + 1, items_, index);
            ++items_;
        } else {
            shift(items_ + index, items_ + index + 1, count_ - index);
        }
        return element;
    }

    /// The element at `source` ends at `destination`; the others keep their order.
    void move(size_t source, size_t destination) {
        const size_t distance = std::max(source, destination) - std::min(source, destination);
        if (distance > count_ / 2) {
            // Fewer elements lie outside the two places than between them.
            insert(destination, remove_at(source));
            return;
        }
        T element = std::move(items_[source]);
        if (source < destination) {
            shift(items_ + source, items_ + source + 1, distance);
        } else {
            shift(items_ + destination + 1, items_ + destination, distance);
        }
        items_[destination] = std::move(element);
    }

    /// Keeps the store.
    void clear() {
        if constexpr (!owns_nothing) {
            std::fill(begin(), end(), T{});
        }
        items_ = store_;
        count_ = 0;
    }

    /// The index of the first element that matches, or `size()`.
    template <class Predicate>
    size_t find_first(Predicate matches) const {
        return static_cast<size_t>(std::find_if(begin(), end(), matches) - begin());
    }

    /// As `find_first` where at most one element matches. It searches outwards from its last hit and round
    /// the ends, so lookups that walk the list in either direction cost one pass in all. Any reading thread
    /// may call it.
    template <class Predicate>
    size_t find_near_last_hit(Predicate matches) const {
        size_t up = std::min(last_hit_.get(), count_);
        size_t down = up;
        for (size_t seen = 0; seen < count_; seen += 2, ++up) {
            up = up < count_ ? up : 0;
            if (matches(items_[up])) {
                return last_hit_ = up;
            }
            down = (down > 0 ? down : count_) - 1;
            if (matches(items_[down])) {
                return last_hit_ = down;
            }
        }
        return count_;
    }

    /// Tells the next `find_near_last_hit` where to start.
    void hint(size_t index) const { last_hit_ = index; }

private:
    static constexpr size_t granule = 8;
    static constexpr bool owns_nothing = std::is_trivially_destructible_v<T>;

    static void release(T* store) {
        if (store) {
            release_store(store, [](void* elements) { delete[] static_cast<T*>(elements); });
        }
    }

    static void shift(T* to, T* from, size_t count) {
        if constexpr (owns_nothing) {
            // No other thread looks while a list changes, so its atomic fields can move as plain bytes.
            std::memmove(static_cast<void*>(to), from, count * sizeof(T));
        } else if (to < from) {
            std::move(from, from + count, to);
        } else if (to > from) {
            std::move_backward(from, from + count, to + count);
        }
    }

    void swap(ModelList& other) noexcept {
        std::swap(store_, other.store_);
        std::swap(items_, other.items_);
        std::swap(count_, other.count_);
        std::swap(capacity_, other.capacity_);
    }

    bool is_in_front_half(size_t index) const { return 2 * index < count_; }

    // An end that has run out of room gets half of what the store has left, which must not be nothing.

    void make_room_in_front() {
        if (begin() == store_) {
            slide_to((capacity_ - count_ + 1) / 2);
        }
    }

    void make_room_behind() {
        if (end() == store_ + capacity_) {
            slide_to((capacity_ - count_) / 2);
        }
    }

    void slide_to(size_t offset) {
        shift(store_ + offset, items_, count_);
        items_ = store_ + offset;
    }

    T* store_ = nullptr;
    T* items_ = nullptr; ///< The first element, somewhere in the store.
    size_t count_ = 0;
    size_t capacity_ = 0;
    mutable Relaxed<size_t> last_hit_;
};

/// In a list sorted by `song_pos`: the index of the first element at or after `song_pos`, or `size()`. This
/// is also where a new element at that position belongs.
template <class T>
size_t first_at_or_after(const ModelList<T>& list, int64_t song_pos) {
    const auto is_before = [song_pos](const T& element) { return element.song_pos < song_pos; };
    return static_cast<size_t>(std::partition_point(list.begin(), list.end(), is_before) - list.begin());
}

} // namespace wh
