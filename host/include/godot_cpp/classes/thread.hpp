// A thread that runs one Callable. It has to be waited for before it is freed or started again.
#pragma once

#include <godot_cpp/classes/ref.hpp>

namespace godot {

class Thread : public RefCounted {
    ENGINE_CLASS(Thread, RefCounted)

public:
    enum Priority {
        PRIORITY_LOW = 0,
        PRIORITY_NORMAL = 1,
        PRIORITY_HIGH = 2,
    };

    ~Thread() override;

    Error start(const Callable& callable, Priority priority = PRIORITY_NORMAL);
    /// From start until wait_to_finish.
    bool is_started() const;
    /// While the callable runs.
    bool is_alive() const;
    Variant wait_to_finish();

private:
    internal::Shared run_;
};

} // namespace godot
