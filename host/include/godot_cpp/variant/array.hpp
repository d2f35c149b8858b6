// A list of Variants. Copies are the same list; see duplicate().
#pragma once

#include <godot_cpp/core/shared_block.hpp>

namespace godot {

class PackedByteArray;
class PackedStringArray;
class StringName;
class Variant;

class Array {
public:
    Array();
    Array(const Array&) = default;
    Array& operator=(const Array&) = default;
    Array(const PackedByteArray& from);
    Array(const PackedStringArray& from);

    template <typename... Args>
    static Array make(Args... values) {
        Array array;
        (array.push_back(values), ...);
        return array;
    }

    int64_t size() const;
    bool is_empty() const { return size() == 0; }
    /// Returns an Error.
    int64_t resize(int64_t new_size);
    void clear();
    void push_back(const Variant& value);
    int64_t insert(int64_t index, const Variant& value);
    Array duplicate(bool deep = false) const;
    bool operator==(const Array& other) const;

    /// An index out of range ends the program.
    const Variant& operator[](int64_t index) const;
    Variant& operator[](int64_t index);

    /// A typed array refuses to take in values of other types.
    bool is_typed() const { return get_typed_builtin() != 0; }
    int64_t get_typed_builtin() const;
    void set_typed(uint32_t type, const StringName& class_name, const Variant& script);
    void assign(const Array& other);

private:
    friend struct internal::Access;
    explicit Array(internal::Shared data) : data_(std::move(data)) {}

    internal::Shared data_;
};

} // namespace godot
