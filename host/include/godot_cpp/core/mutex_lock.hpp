// Holds a Mutex for the length of a scope.
#pragma once

#include <godot_cpp/classes/mutex.hpp>

namespace godot {

class MutexLock {
public:
    explicit MutexLock(const Mutex& mutex) : mutex_(const_cast<Mutex&>(mutex)) { mutex_.lock(); }
    MutexLock(const MutexLock&) = delete;
    ~MutexLock() { mutex_.unlock(); }

private:
    Mutex& mutex_;
};

} // namespace godot
