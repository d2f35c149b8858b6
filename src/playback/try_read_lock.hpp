// How the playback and audio threads enter the song's gate: only if it is open. As neither ever waits there,
// the main thread may wait for them, or join them, while it holds the writer side.
#pragma once

#include "model/rw_lock.hpp"

namespace wh {

class TryReadLock {
public:
    TryReadLock() = default;
    TryReadLock(const TryReadLock&) = delete;
    TryReadLock& operator=(const TryReadLock&) = delete;
    ~TryReadLock() {
        if (held_) {
            other_thread_reading_end();
        }
    }

    explicit operator bool() const { return held_; }

private:
    bool held_ = other_thread_reading_try_begin();
};

} // namespace wh
