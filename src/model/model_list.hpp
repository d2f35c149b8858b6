// The growable array that holds everything in the song.
#pragma once

#include "model/relaxed.hpp"
#include "model/retired_stores.hpp"

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace wh {

/// Whether a list holds each element in a box of its own, so that it shifts and grows by moving pointers.
/// Set for records so large that a long list of them would spend most of a change copying them.
template <class T>
inline constexpr bool held_by_pointer = false;

/// Owns one element of a list that holds its elements by pointer, and moves as a pointer does. A box with no
/// element points to a blank one, which nothing writes to: an operation that walks a list while a listener
/// shortens it thus reads a blank element where an unboxed list would give it a moved-from one. An element
/// given up inside a listener is retired, as a store is.
template <class T>
class Box {
public:
    Box() = default;
    explicit Box(T element) : element_(new T(std::move(element))) {}
    Box(Box&& other) noexcept : element_(std::exchange(other.element_, blank())) {}
    Box& operator=(Box&& other) noexcept {
        if (this != &other) {
            drop(std::exchange(element_, std::exchange(other.element_, blank())));
        }
        return *this;
    }
    ~Box() { drop(element_); }

    explicit operator bool() const { return element_ != blank(); }
    T& operator*() const { return *element_; }

private:
    /// Made at first use and never destroyed, as the song that holds boxes may be a static that ends later.
    static T* blank() {
        alignas(T) static unsigned char storage[sizeof(T)];
        static T* const none = new (storage) T{};
        return none;
    }

    static void drop(T* element) {
        if (element != blank()) {
            release_store(element, [](void* given_up) { delete static_cast<T*>(given_up); });
        }
    }

    T* element_ = blank();
};

/// Walks a store of boxes as if it held the elements.
template <class Element, class Slot>
class BoxIterator {
public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::random_access_iterator_tag;
    using value_type = std::remove_const_t<Element>;
    using difference_type = std::ptrdiff_t;
    using pointer = Element*;
    using reference = Element&;

    BoxIterator() = default;
    explicit BoxIterator(Slot* slot) : slot_(slot) {}

    Element& operator*() const { return **slot_; }
    Element* operator->() const { return &**slot_; }
    Element& operator[](difference_type offset) const { return *slot_[offset]; }

    BoxIterator& operator++() { return ++slot_, *this; }
    BoxIterator& operator--() { return --slot_, *this; }
    BoxIterator operator++(int) { return BoxIterator(slot_++); }
    BoxIterator operator--(int) { return BoxIterator(slot_--); }
    BoxIterator& operator+=(difference_type offset) { return slot_ += offset, *this; }
    BoxIterator& operator-=(difference_type offset) { return slot_ -= offset, *this; }
    friend BoxIterator operator+(BoxIterator at, difference_type offset) { return at += offset; }
    friend BoxIterator operator+(difference_type offset, BoxIterator at) { return at += offset; }
    friend BoxIterator operator-(BoxIterator at, difference_type offset) { return at -= offset; }
    friend difference_type operator-(BoxIterator end, BoxIterator start) { return end.slot_ - start.slot_; }
    friend bool operator==(BoxIterator, BoxIterator) = default;
    friend auto operator<=>(BoxIterator, BoxIterator) = default;

private:
    Slot* slot_ = nullptr;
};

/// Owns its elements, which lie in one block, or, where `held_by_pointer`, whose boxes do. A pointer to an
/// element is good until the list next changes. A list of the song changes only on the main thread, under a
/// `WriteLock`. Indexes are not checked.
///
/// The store may have room at both ends, and a change shifts whichever side of it is shorter. Filling or
/// emptying a long list from the front thus costs as little as from the back.
template <class T>
class ModelList {
    static constexpr bool boxed = held_by_pointer<T>;
    /// What the store holds for each element.
    using Slot = std::conditional_t<boxed, Box<T>, T>;

public:
    using value_type = T;
    using iterator = std::conditional_t<boxed, BoxIterator<T, Slot>, T*>;
    using const_iterator = std::conditional_t<boxed, BoxIterator<const T, const Slot>, const T*>;

    ModelList() = default;
    ModelList(const ModelList& other) {
        reserve(other.count_);
        if constexpr (boxed) {
            std::ranges::transform(other, items(), [](const T& element) { return Box<T>(element); });
        } else {
            std::copy(other.begin(), other.end(), items());
        }
        count_ = other.count_;
    }
    ModelList(ModelList&& other) noexcept { swap(other); }
    ModelList& operator=(ModelList other) noexcept {
        swap(other);
        return *this;
    }
    ~ModelList() { release(store_); }

    size_t size() const { return count_; }
    size_t capacity() const { return store_ ? head_of(store_).capacity : 0; }
    bool empty() const { return count_ == 0; }

    iterator begin() { return iterator(items()); }
    iterator end() { return iterator(items() + count_); }
    const_iterator begin() const { return const_iterator(items()); }
    const_iterator end() const { return const_iterator(items() + count_); }
    T& operator[](size_t index) { return element(items()[index]); }
    const T& operator[](size_t index) const { return element(items()[index]); }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[count_ - 1]; }
    const T& back() const { return (*this)[count_ - 1]; }

    /// The first store is a multiple of eight elements and later ones double. True if the store was replaced.
    bool reserve(size_t needed) {
        if (needed <= this->capacity()) {
            return false;
        }
        size_t capacity = store_ ? this->capacity() : (needed + granule - 1) / granule * granule;
        while (capacity < needed) {
            capacity *= 2;
        }
        Slot* store = new_store(capacity);
        std::move(items(), items() + count_, store);
        release(std::exchange(store_, store));
        front_ = 0;
        return true;
    }

    T& insert(size_t index, T element) {
        if constexpr (boxed) {
            return insert(index, Box<T>(std::move(element)));
        } else {
            return insert_slot(index, std::move(element));
        }
    }

    /// Takes the element in its box.
    T& insert(size_t index, Box<T> box) requires boxed { return insert_slot(index, std::move(box)); }

    T& push_back(T element) { return insert(count_, std::move(element)); }

    T remove_at(size_t index) {
        if constexpr (boxed) {
            return std::move(*remove_slot(index));
        } else {
            return remove_slot(index);
        }
    }

    /// The element, in the box it had in the list.
    Box<T> remove_box_at(size_t index) requires boxed { return remove_slot(index); }

    /// Takes out the elements at `indexes`, which run from the last to the first, in one pass: as many
    /// removals in that order would, and their boxes in that order.
    std::vector<Box<T>> remove_boxes_at(std::span<const size_t> indexes) requires boxed {
        std::vector<Box<T>> taken(indexes.size());
        if (indexes.empty()) {
            return taken;
        }
        size_t next = indexes.size(); // Into `indexes`, which the pass walks from the end.
        size_t kept = indexes.back();
        for (size_t index = kept; index < count_; ++index) {
            if (next > 0 && indexes[next - 1] == index) {
                taken[--next] = std::move(items()[index]);
            } else {
                items()[kept++] = std::move(items()[index]);
            }
        }
        count_ = kept;
        return taken;
    }

    /// Puts the boxes in at `indexes`, which run from the first to the last, in one pass: as many insertions
    /// in that order would. Each index is where its box ends.
    void insert_boxes(std::span<const size_t> indexes, std::vector<Box<T>> boxes) requires boxed {
        reserve(count_ + boxes.size());
        if (front_ + count_ + boxes.size() > capacity()) {
            slide_to(0);
        }
        size_t from = count_;
        size_t to = count_ + boxes.size();
        for (size_t box = boxes.size(); box-- > 0;) {
            while (to > indexes[box] + 1) {
                items()[--to] = std::move(items()[--from]);
            }
            items()[--to] = std::move(boxes[box]);
        }
        count_ += boxes.size();
    }

    /// The element at `source` ends at `destination`; the others keep their order.
    void move(size_t source, size_t destination) {
        const size_t distance = std::max(source, destination) - std::min(source, destination);
        if (distance > count_ / 2) {
            // Fewer elements lie outside the two places than between them.
            insert_slot(destination, remove_slot(source));
            return;
        }
        Slot moving = std::move(items()[source]);
        if (source < destination) {
            shift(items() + source, items() + source + 1, distance);
        } else {
            shift(items() + destination + 1, items() + destination, distance);
        }
        items()[destination] = std::move(moving);
    }

    /// Keeps the store.
    void clear() {
        if constexpr (!owns_nothing) {
            std::for_each(items(), items() + count_, [](Slot& slot) { slot = Slot{}; });
        }
        front_ = 0;
        count_ = 0;
    }

    /// The index of the first element that matches, or `size()`.
    template <class Predicate>
    size_t find_first(Predicate matches) const {
        return static_cast<size_t>(std::find_if(begin(), end(), matches) - begin());
    }

    /// As `find_first` where at most one element matches. It tries its last hit, then the element as far from
    /// there as that hit was from the one before, as a bulk edit or its undo takes every few elements in
    /// turn; then it searches outwards from the last hit and round the ends, so lookups that walk the list in
    /// either direction cost one pass in all. Any reading thread may call it.
    template <class Predicate>
    size_t find_near_last_hit(Predicate matches) const {
        if (count_ == 0) {
            return 0;
        }
        StoreHead& head = head_of(store_);
        const size_t hinted = head.last_hit;
        const size_t last_hit = hinted < count_ ? hinted : 0;
        if (matches((*this)[last_hit])) {
            return last_hit;
        }
        const size_t guess = last_hit + static_cast<size_t>(static_cast<int64_t>(head.last_step));
        if (guess < count_ && guess != last_hit && matches((*this)[guess])) {
            return head.note_hit(last_hit, guess);
        }
        size_t up = last_hit + 1;
        size_t down = last_hit;
        for (size_t seen = 1; seen < count_; seen += 2, ++up) {
            up = up < count_ ? up : 0;
            if (matches((*this)[up])) {
                return head.note_hit(last_hit, up);
            }
            down = (down > 0 ? down : count_) - 1;
            if (matches((*this)[down])) {
                return head.note_hit(last_hit, down);
            }
        }
        return count_;
    }

    /// Tells the next `find_near_last_hit` where to start.
    void hint(size_t index) const {
        if (store_) {
            head_of(store_).last_hit = static_cast<Count>(index);
        }
    }

private:
    using Count = uint32_t;

    static constexpr size_t granule = 8;
    static constexpr bool owns_nothing = std::is_trivially_destructible_v<Slot>;

    static T& element(Slot& slot) {
        if constexpr (boxed) {
            return *slot;
        } else {
            return slot;
        }
    }

    static const T& element(const Slot& slot) {
        if constexpr (boxed) {
            return *slot;
        } else {
            return slot;
        }
    }

    static void release(Slot* store) {
        if (store) {
            release_store(&head_of(store), [](void* head) {
                const auto* store_head = static_cast<StoreHead*>(head);
                std::destroy_n(slots_after(store_head), store_head->capacity);
                ::operator delete(head);
            });
        }
    }

    T& insert_slot(size_t index, Slot slot) {
        reserve(count_ + 1);
        if (is_in_front_half(index)) {
            make_room_in_front();
            shift(items() - 1, items(), index);
            --front_;
        } else {
            make_room_behind();
            shift(items() + index + 1, items() + index, count_ - index);
        }
        ++count_;
        return element(items()[index] = std::move(slot));
    }

    Slot remove_slot(size_t index) {
        Slot slot = std::move(items()[index]);
        --count_;
        if (is_in_front_half(index)) {
            shift(items() + 1, items(), index);
            ++front_;
        } else {
            shift(items() + index, items() + index + 1, count_ - index);
        }
        return slot;
    }

    static void shift(Slot* to, Slot* from, size_t count) {
        if constexpr (owns_nothing) {
            // No other thread looks while a list changes, so its atomic fields can move as plain bytes.
            std::memmove(static_cast<void*>(to), from, count * sizeof(Slot));
        } else if (to < from) {
            std::move(from, from + count, to);
        } else if (to > from) {
            std::move_backward(from, from + count, to + count);
        }
    }

    void swap(ModelList& other) noexcept {
        std::swap(store_, other.store_);
        std::swap(front_, other.front_);
        std::swap(count_, other.count_);
    }

    bool is_in_front_half(size_t index) const { return 2 * index < count_; }

    // An end that has run out of room gets half of what the store has left, which must not be nothing.

    void make_room_in_front() {
        if (front_ == 0) {
            slide_to((capacity() - count_ + 1) / 2);
        }
    }

    void make_room_behind() {
        if (front_ + count_ == capacity()) {
            slide_to((capacity() - count_) / 2);
        }
    }

    void slide_to(size_t offset) {
        shift(store_ + offset, items(), count_);
        front_ = static_cast<Count>(offset);
    }

    /// The first element, somewhere in the store.
    Slot* items() const { return store_ + front_; }

    /// Stands in the store's block, just before its first slot, so that a list without a store is small.
    struct StoreHead {
        Count capacity = 0;
        // Written by any reading thread. The step is that between the last two hits that differ.
        Relaxed<Count> last_hit;
        Relaxed<int32_t> last_step;

        size_t note_hit(size_t before, size_t hit) {
            if (hit != before) {
                last_step = static_cast<int32_t>(static_cast<int64_t>(hit) - static_cast<int64_t>(before));
            }
            last_hit = static_cast<Count>(hit);
            return hit;
        }
    };
    static_assert(alignof(Slot) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    static constexpr size_t head_size =
        (sizeof(StoreHead) + alignof(Slot) - 1) / alignof(Slot) * alignof(Slot);

    /// Value-initialised slots.
    static Slot* new_store(size_t capacity) {
        auto* head =
            new (::operator new(head_size + capacity * sizeof(Slot))) StoreHead{static_cast<Count>(capacity)};
        Slot* slots = slots_after(head);
        std::uninitialized_value_construct_n(slots, capacity);
        return slots;
    }

    static Slot* slots_after(const StoreHead* head) {
        auto* block = reinterpret_cast<std::byte*>(const_cast<StoreHead*>(head));
        return std::launder(reinterpret_cast<Slot*>(block + head_size));
    }

    static StoreHead& head_of(Slot* store) {
        return *std::launder(reinterpret_cast<StoreHead*>(reinterpret_cast<std::byte*>(store) - head_size));
    }

    // A song holds tens of lists for each instrument on each page, most of them empty: hence counts of 32
    // bits, which no list comes near, an offset in place of a second pointer, and the rest in the store.
    Slot* store_ = nullptr;
    Count front_ = 0; ///< Where the first element is in the store.
    Count count_ = 0;
};

static_assert(sizeof(ModelList<int64_t>) == 16);

/// In a list sorted by `song_pos`: the index of the first element at or after `song_pos`, or `size()`. This
/// is also where a new element at that position belongs.
template <class T>
size_t first_at_or_after(const ModelList<T>& list, int64_t song_pos) {
    const auto is_before = [song_pos](const T& element) { return element.song_pos < song_pos; };
    return static_cast<size_t>(std::partition_point(list.begin(), list.end(), is_before) - list.begin());
}

/// As `first_at_or_after`, searched outwards from `near` in steps that double, so that an element that moves
/// a little way costs a few looks near it rather than a search of the whole list.
template <class T>
size_t first_at_or_after(const ModelList<T>& list, int64_t song_pos, size_t near) {
    const auto is_before = [song_pos](const T& element) { return element.song_pos < song_pos; };
    near = std::min(near, list.size());
    size_t low = 0; // The result lies in [low, high].
    size_t high = list.size();
    if (near < list.size() && is_before(list[near])) {
        low = near + 1;
        for (size_t step = 1; low + step - 1 < list.size(); step *= 2) {
            const size_t probe = low + step - 1;
            if (!is_before(list[probe])) {
                high = probe;
                break;
            }
            low = probe + 1;
        }
    } else {
        high = near;
        for (size_t step = 1; step <= high; step *= 2) {
            const size_t probe = high - step;
            if (is_before(list[probe])) {
                low = probe + 1;
                break;
            }
            high = probe;
        }
    }
    const auto first = list.begin() + static_cast<std::ptrdiff_t>(low);
    const auto last = list.begin() + static_cast<std::ptrdiff_t>(high);
    return static_cast<size_t>(std::partition_point(first, last, is_before) - list.begin());
}

} // namespace wh
