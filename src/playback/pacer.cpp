#include "playback/pacer.hpp"

#include <godot_cpp/classes/os.hpp>

#include <algorithm>

using namespace godot;

namespace wh {

namespace {

using Clock = std::chrono::steady_clock;

/// Bounds how late an edit or a stop request is noticed.
constexpr std::chrono::milliseconds longest_rest{1};

/// For a nap that takes longer than those before it.
constexpr std::chrono::microseconds safety_margin{1500};

/// A long nap is forgotten over about this many short ones.
constexpr int remembered_naps = 64;

} // namespace

void Pacer::rest(int64_t usec_until_event) {
    const Duration until_event{std::max<int64_t>(usec_until_event, 0)};
    if (until_event > nap_length_ + safety_margin) {
        nap();
        return;
    }
    const Clock::time_point end = Clock::now() + std::min<Duration>(until_event, longest_rest);
    while (Clock::now() < end) {
    }
}

void Pacer::nap() {
    const Clock::time_point start = Clock::now();
    OS::get_singleton()->delay_msec(static_cast<int32_t>(longest_rest.count()));
    const auto taken = std::chrono::duration_cast<Duration>(Clock::now() - start);
    nap_length_ = std::clamp(taken, nap_length_ - nap_length_ / remembered_naps, slowest_nap);
}

} // namespace wh
