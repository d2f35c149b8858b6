// An object that is freed when the last Ref or Variant lets go of it, on whichever thread that happens.
#pragma once

#include <godot_cpp/core/class_db.hpp>

#include <atomic>

namespace godot {

class RefCounted : public Object {
    ENGINE_CLASS(RefCounted, Object)

public:
    bool reference();
    /// True if that was the last reference.
    bool unreference();
    int32_t get_reference_count() const;

private:
    std::atomic<int32_t> reference_count_{0};
};

} // namespace godot
