// A map of Variants that keeps its keys in the order of their insertion. Copies are the same map.
// A String and a StringName of the same text are one key; 1 and 1.0 are two.
#pragma once

#include <godot_cpp/core/shared_block.hpp>

namespace godot {

class Array;
class Variant;

class Dictionary {
public:
    Dictionary();
    Dictionary(const Dictionary&) = default;
    Dictionary& operator=(const Dictionary&) = default;

    int64_t size() const;
    bool is_empty() const { return size() == 0; }
    bool has(const Variant& key) const;
    bool erase(const Variant& key);
    Variant get(const Variant& key, const Variant& fallback) const;
    Array keys() const;
    Array values() const;
    Dictionary duplicate(bool deep = false) const;
    bool operator==(const Dictionary& other) const;

    /// A missing key is reported and gives null.
    const Variant& operator[](const Variant& key) const;
    /// A missing key is inserted with null. The reference holds until the key is erased.
    Variant& operator[](const Variant& key);

private:
    friend struct internal::Access;
    explicit Dictionary(internal::Shared data) : data_(std::move(data)) {}

    internal::Shared data_;
};

} // namespace godot
