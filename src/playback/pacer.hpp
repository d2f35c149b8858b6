// How the playback thread spends the time between passes: asleep while a nap can't make the next event late,
// and watching the clock from then on. How long a nap really takes it learns as it goes, as Windows may
// stretch a millisecond to sixteen.
#pragma once

#include <chrono>
#include <cstdint>

namespace wh {

class Pacer {
public:
    /// Returns when the event is due or after about a millisecond, whichever comes first.
    void rest(int64_t usec_until_event);

private:
    using Duration = std::chrono::microseconds;

    /// Above any timer's period. A longer nap was a stall, which staying awake would not have avoided.
    static constexpr Duration slowest_nap{20'000};

    void nap();

    /// The longest of the recent naps.
    Duration nap_length_ = slowest_nap;
};

} // namespace wh
