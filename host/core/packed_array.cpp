/*
 * Implements the packed arrays as copy-on-write values over a counted block that holds a vector.
 * Reads go through readable, which takes a handle without a block for an empty vector. Changes go
 * through writable, which first gives the array a block of its own, so any new method that alters
 * elements has to start there.
 */
#include "core/access.hpp"
#include "core/containers.hpp"
#include "core/text.hpp"

#include <algorithm>

namespace godot {
namespace internal {
namespace {

template <typename T>
const std::vector<T>& readable(const Shared& data) {
    // A handle without a block has no vector to refer to. This one lasts for the whole program, so
    // the returned reference stays valid.
    static constinit const std::vector<T> none;
    return data.get<SharedBlock>() ? content<std::vector<T>>(data) : none;
}

template <typename T>
std::vector<T>& writable(Shared& data) {
    if (!data.is_unique()) {
        // The copy replaces this handle's block alone, so the other owners keep the old elements.
        data = share(readable<T>(data));
    }
    return content<std::vector<T>>(data);
}

int64_t checked(int64_t index, int64_t size) {
    if (index < 0 || index >= size) {
        CRASH_NOW_MSG("Packed array index out of bounds.");
    }
    return index;
}

} // namespace

template <typename Self, typename T>
PackedArray<Self, T>::PackedArray(const Array& from) {
    for (const Variant& element : host::elements(from)) {
        push_back(element.operator T());
    }
}

template <typename Self, typename T>
int64_t PackedArray<Self, T>::size() const {
    return std::ssize(readable<T>(data_));
}

template <typename Self, typename T>
int64_t PackedArray<Self, T>::resize(int64_t new_size) {
    ERR_FAIL_COND_V(new_size < 0, ERR_INVALID_PARAMETER);
    writable<T>(data_).resize(new_size);
    return OK;
}

// The engine answers whether it failed.
template <typename Self, typename T>
bool PackedArray<Self, T>::push_back(const T& value) {
    writable<T>(data_).push_back(value);
    return false;
}

template <typename Self, typename T>
void PackedArray<Self, T>::append_array(const Self& other) {
    // Holding a copy keeps the source apart from the target. If an array is appended to itself,
    // insert would otherwise read from the very vector that it is growing.
    const Self tail = other;
    std::vector<T>& items = writable<T>(data_);
    items.insert(items.end(), tail.begin(), tail.end());
}

template <typename Self, typename T>
void PackedArray<Self, T>::remove_at(int64_t index) {
    // The index is checked before writable, so a bad one costs no copy.
    ERR_FAIL_INDEX(index, size());
    std::vector<T>& items = writable<T>(data_);
    items.erase(items.begin() + index);
}

template <typename Self, typename T>
int64_t PackedArray<Self, T>::find(const T& value, int64_t from) const {
    const T* found = std::find(begin() + std::clamp<int64_t>(from, 0, size()), end(), value);
    return found == end() ? -1 : found - begin();
}

template <typename Self, typename T>
Self PackedArray<Self, T>::slice(int64_t first, int64_t last) const {
    // A negative index counts from the end, and the result is clamped. With 5 elements, slice(-2,
    // 9) runs from place 3 to place 5 and gives the last two.
    const auto place = [this](int64_t index) {
        return begin() + std::clamp<int64_t>(index < 0 ? index + size() : index, 0, size());
    };
    ERR_FAIL_COND_V(place(first) > place(last), Self());
    return Access::wrap<Self>(share(std::vector<T>(place(first), place(last))));
}

template <typename Self, typename T>
bool PackedArray<Self, T>::operator==(const PackedArray& other) const {
    return readable<T>(data_) == readable<T>(other.data_);
}

template <typename Self, typename T>
const T& PackedArray<Self, T>::operator[](int64_t index) const {
    return ptr()[checked(index, size())];
}

template <typename Self, typename T>
T& PackedArray<Self, T>::operator[](int64_t index) {
    // For an empty array the pointer is null, but checked crashes before it is used.
    return ptrw()[checked(index, size())];
}

template <typename Self, typename T>
const T* PackedArray<Self, T>::ptr() const {
    return is_empty() ? nullptr : readable<T>(data_).data();
}

template <typename Self, typename T>
T* PackedArray<Self, T>::ptrw() {
    return is_empty() ? nullptr : writable<T>(data_).data();
}

// The members are defined in this file, so an element type without a line here would not link.
template class PackedArray<PackedByteArray, uint8_t>;
template class PackedArray<PackedInt32Array, int32_t>;
template class PackedArray<PackedInt64Array, int64_t>;
template class PackedArray<PackedFloat32Array, float>;
template class PackedArray<PackedFloat64Array, double>;
template class PackedArray<PackedStringArray, String>;
template class PackedArray<PackedVector2Array, Vector2>;
template class PackedArray<PackedColorArray, Color>;

} // namespace internal

String PackedByteArray::get_string_from_utf8() const {
    return String::utf8(reinterpret_cast<const char*>(ptr()), size());
}

String PackedByteArray::hex_encode() const {
    String text;
    // Two digits for each byte, with a leading zero: 10 and 255 give "0aff".
    for (const uint8_t byte : *this) {
        text += vformat("%02x", byte);
    }
    return text;
}

void PackedStringArray::sort() {
    std::sort(begin(), end());
}

} // namespace godot
