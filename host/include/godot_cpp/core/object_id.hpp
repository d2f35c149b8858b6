// The number by which an object can be looked up safely after it may have been freed.
#pragma once

#include <godot_cpp/core/defs.hpp>

namespace godot {

class ObjectID {
public:
    ObjectID() {}
    explicit ObjectID(uint64_t id) : id_(id) {}

    bool is_valid() const { return id_ != 0; }
    bool is_null() const { return id_ == 0; }
    bool operator==(const ObjectID& other) const { return id_ == other.id_; }
    operator uint64_t() const { return id_; }

private:
    uint64_t id_ = 0;
};

} // namespace godot
