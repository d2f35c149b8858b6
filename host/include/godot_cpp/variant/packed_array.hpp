// What the packed arrays have in common. Not part of the engine's API: include the array's own header.
#pragma once

#include <godot_cpp/core/shared_block.hpp>

namespace godot {

class Array;

namespace internal {

/// Copies share their elements until one of them is written to. Only the engine instantiates the members.
template <typename Self, typename T>
class PackedArray {
public:
    PackedArray() = default;
    PackedArray(const Array& from);

    int64_t size() const;
    bool is_empty() const { return size() == 0; }
    /// Returns an Error.
    int64_t resize(int64_t new_size);
    bool push_back(const T& value);
    void append_array(const Self& other);
    void remove_at(int64_t index);
    int64_t find(const T& value, int64_t from = 0) const;
    bool has(const T& value) const { return find(value) >= 0; }
    Self slice(int64_t begin, int64_t end = INT32_MAX) const;
    bool operator==(const PackedArray& other) const;

    /// An index out of range ends the program.
    const T& operator[](int64_t index) const;
    T& operator[](int64_t index);
    /// Null when empty.
    const T* ptr() const;
    T* ptrw();

    const T* begin() const { return ptr(); }
    const T* end() const { return ptr() + size(); }
    T* begin() { return ptrw(); }
    T* end() { return ptrw() + size(); }

private:
    friend struct Access;

    Shared data_;
};

} // namespace internal
} // namespace godot
