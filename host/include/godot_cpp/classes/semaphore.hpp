// A counting semaphore that starts at zero.
#pragma once

#include <godot_cpp/classes/ref.hpp>

namespace godot {

class Semaphore : public RefCounted {
    ENGINE_CLASS(Semaphore, RefCounted)

public:
    Semaphore();

    void wait();
    bool try_wait();
    void post(int32_t count = 1);

private:
    internal::Shared state_;
};

} // namespace godot
