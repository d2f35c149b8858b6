// How the playback thread waits for its next pass: asleep until shortly before the next event is due, however
// near that is, then awake on the clock for the last stretch. That stretch is how late naps usually wake: the
// 90th percentile of the last 32, so that it follows the timer and not the odd stall. When that is more than
// the gaps between events no nap is taken, so it also shrinks with the time spent awake without one. A post
// from another thread ends the wait at once.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace wh {

class Pacer {
public:
    Pacer();
    virtual ~Pacer() = default;

    /// Playback thread. Returns once the clock reads `due_usec`, or when a post comes, whichever is first.
    void rest_until(int64_t due_usec);

    /// Playback thread. Sleeps for about `usec`, whatever the clock reads, or until a post comes.
    void pause(int64_t usec);

    /// Any thread. Ends the present rest or pause at once, or else the next one.
    void post();

protected:
    /// The clock that events are due by: the engine's, in microseconds.
    virtual int64_t now_usec() const;
    /// Sleeps for about `usec`, and less when a post comes.
    virtual void nap(int64_t usec);

private:
    void learn_oversleep(int64_t usec);
    void forget_oversleep(int64_t awake_usec);
    void update_percentile();

    /// How late the recent naps woke, the latest at `next_nap_`. At first as late as a coarse timer wakes.
    std::array<int64_t, 32> oversleeps_usec_;
    size_t next_nap_ = 0;
    /// Their 90th percentile.
    int64_t oversleep_usec_;

    std::mutex mutex_;
    std::condition_variable poked_;
    /// Set by `post`, taken by the rest that it ends.
    std::atomic<bool> posted_ = false;
};

} // namespace wh
