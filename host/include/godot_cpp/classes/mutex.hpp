// A lock that its holder may take again.
#pragma once

#include <godot_cpp/classes/ref.hpp>

namespace godot {

class Mutex : public RefCounted {
    ENGINE_CLASS(Mutex, RefCounted)

public:
    Mutex();

    void lock();
    void unlock();

private:
    internal::Shared state_;
};

} // namespace godot
