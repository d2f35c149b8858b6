// A handle to something that a server owns. Only the engine makes valid ones.
#pragma once

#include <godot_cpp/core/shared_block.hpp>

namespace godot {

class RID {
public:
    RID() {}

    bool is_valid() const { return id_ != 0; }
    int64_t get_id() const { return id_; }
    bool operator==(const RID& other) const { return id_ == other.id_; }
    bool operator<(const RID& other) const { return id_ < other.id_; }

private:
    friend struct internal::Access;

    int64_t id_ = 0;
};

} // namespace godot
