// The playback thread's naps between passes: each ends shortly before the event it waits for, after at most
// 50 ms, or at a post; what is left it spends awake on the clock.
#include "playback/pacer.hpp"

#include "editing/arithmetic.hpp"

#include <godot_cpp/classes/time.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

using namespace godot;

namespace wh {

namespace {

/// The timer keeps the system's time, which may run 0.05% off the engine's; over this, by 25 us at most.
constexpr int64_t longest_nap_usec = 50'000;

/// Less than this is not worth a nap, which costs about as much to take.
constexpr int64_t shortest_nap_usec = 50;

/// Above any timer's period. A later nap was a stall, which staying awake would not have avoided.
constexpr int64_t longest_oversleep_usec = 16'000;

/// How late a nap may wake before it has been seen how late they do.
constexpr int64_t first_oversleep_usec = 1000;

/// Awake this long on the clock without a nap, it keeps half of what naps taught it. Only a nap shows that
/// the machine has become quiet again, and one that wakes as late as the last will go back to staying awake
/// at once.
constexpr double forgetting_half_life_usec = 4000;

} // namespace

Pacer::Pacer() : oversleep_usec_(first_oversleep_usec) {
    oversleeps_usec_.fill(first_oversleep_usec);
}

void Pacer::rest_until(int64_t due_usec) {
    const int64_t rest_start = now_usec();
    bool napped = false;
    for (int64_t left = saturating_sub(due_usec, rest_start); left > 0 && !posted_.exchange(false);
         left = saturating_sub(due_usec, now_usec())) {
        const int64_t nap_usec = std::min(left - oversleep_usec_, longest_nap_usec);
        if (nap_usec >= shortest_nap_usec) {
            const int64_t start = now_usec();
            nap(nap_usec);
            learn_oversleep(now_usec() - start - nap_usec);
            napped = true;
        }
    }
    if (!napped) {
        forget_oversleep(now_usec() - rest_start);
    }
}

void Pacer::pause(int64_t usec) {
    if (!posted_.exchange(false)) {
        nap(usec);
    }
}

void Pacer::post() {
    {
        const std::scoped_lock lock(mutex_);
        posted_ = true;
    }
    poked_.notify_one();
}

int64_t Pacer::now_usec() const {
    return static_cast<int64_t>(Time::get_singleton()->get_ticks_usec());
}

void Pacer::nap(int64_t usec) {
    std::unique_lock lock(mutex_);
    poked_.wait_for(lock, std::chrono::microseconds(usec), [this] { return posted_.load(); });
}

// A nap that a post cut short tells nothing of the timer.
void Pacer::learn_oversleep(int64_t usec) {
    if (usec < 0 || usec > longest_oversleep_usec) {
        return;
    }
    oversleeps_usec_[next_nap_] = usec;
    next_nap_ = (next_nap_ + 1) % oversleeps_usec_.size();
    update_percentile();
}

// Every nap learnt from shrinks alike, so that their order, and which of them is the percentile, stays.
void Pacer::forget_oversleep(int64_t awake_usec) {
    const double kept = std::exp2(-static_cast<double>(awake_usec) / forgetting_half_life_usec);
    for (int64_t& usec : oversleeps_usec_) {
        usec = static_cast<int64_t>(static_cast<double>(usec) * kept);
    }
    update_percentile();
}

void Pacer::update_percentile() {
    auto sorted = oversleeps_usec_;
    const auto percentile = sorted.begin() + sorted.size() * 9 / 10;
    std::nth_element(sorted.begin(), percentile, sorted.end());
    oversleep_usec_ = *percentile;
}

} // namespace wh
