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
    ~ModelList() { release(items_); }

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
        T* items = new T[capacity]();
        std::move(begin(), end(), items);
        release(std::exchange(items_, items));
        capacity_ = capacity;
        return true;
    }

    T& insert(size_t index, T element) {
        reserve(count_ + 1);
        shift(index + 1, index, count_ - index);
        ++count_;
        return items_[index] = std::move(element);
    }

    T& push_back(T element) { return insert(count_, std::move(element)); }

    T remove_at(size_t index) {
        T element = std::move(items_[index]);
        --count_;
        shift(index, index + 1, count_ - index);
        return element;
    }

    /// The element at `source` ends at `destination`; the others keep their order.
    void move(size_t source, size_t destination) {
        T element = std::move(items_[source]);
        if (source < destination) {
            shift(source, source + 1, destination - source);
        } else {
            shift(destination + 1, destination, source - destination);
        }
        items_[destination] = std::move(element);
    }

    /// Keeps the store.
    void clear() {
        if constexpr (!owns_nothing) {
            std::fill(begin(), end(), T{});
        }
        count_ = 0;
    }

    /// The index of the first element that matches, or `size()`.
    template <class Predicate>
    size_t find_first(Predicate matches) const {
        return static_cast<size_t>(std::find_if(begin(), end(), matches) - begin());
    }

    /// As `find_first` where at most one element matches. It searches outwards from its last hit, so a run of
    /// lookups that walks the list, in either direction, costs one pass in all. Any reading thread may call
    /// it.
    template <class Predicate>
    size_t find_near_last_hit(Predicate matches) const {
        const size_t start = std::min(last_hit_.get(), count_);
        for (size_t up = start, down = start; up < count_ || down > 0; ++up) {
            if (up < count_ && matches(items_[up])) {
                return last_hit_ = up;
            }
            if (down > 0 && matches(items_[--down])) {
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

    static void release(T* items) {
        if (items) {
            release_store(items, [](void* store) { delete[] static_cast<T*>(store); });
        }
    }

    void swap(ModelList& other) noexcept {
        std::swap(items_, other.items_);
        std::swap(count_, other.count_);
        std::swap(capacity_, other.capacity_);
    }

    void shift(size_t to, size_t from, size_t count) {
        if constexpr (owns_nothing) {
            // No other thread looks while a list changes, so its atomic fields can move as plain bytes.
            std::memmove(static_cast<void*>(items_ + to), items_ + from, count * sizeof(T));
        } else if (to < from) {
            std::move(items_ + from, items_ + from + count, items_ + to);
        } else if (to > from) {
            std::move_backward(items_ + from, items_ + from + count, items_ + to + count);
        }
    }

    T* items_ = nullptr;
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
