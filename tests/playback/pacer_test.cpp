#include "playback/pacer.hpp"

#include <godot_cpp/classes/time.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

namespace wh::test {
namespace {

constexpr int64_t start_usec = 1'000'000;

/// A clock that only the pacer moves: each reading takes a microsecond, and a nap wakes `oversleep_usec`
/// late.
class FakeTimer : public Pacer {
public:
    int64_t oversleep_usec = 100;
    std::vector<int64_t> naps;
    mutable int64_t clock_usec = start_usec;
    mutable int64_t readings = 0;

    /// Rests up to an event `usec` away, and returns the microseconds spent awake on the clock meanwhile.
    int64_t awake_before_event_in(int64_t usec) {
        const int64_t due = clock_usec + usec;
        naps.clear();
        readings = 0;
        rest_until(due);
        EXPECT_GE(clock_usec, due);
        return readings;
    }

protected:
    int64_t now_usec() const override {
        ++readings;
        return ++clock_usec;
    }
    void nap(int64_t usec) override {
        naps.push_back(usec);
        clock_usec += usec + oversleep_usec;
    }
};

TEST(Pacer, NapsUntilShortlyBeforeAnEventHoweverNearItIs) {
    FakeTimer timer;
    // At first it knows nothing of the timer, and wakes a millisecond early to be safe.
    EXPECT_LE(timer.awake_before_event_in(5000), 1000);
    for (int event = 0; event < 32; ++event) {
        timer.awake_before_event_in(5000);
    }
    // A note every 4 ticks at 120 beats a minute.
    for (const int64_t apart : {10'417, 5000, 1000, 300}) {
        EXPECT_LE(timer.awake_before_event_in(apart), 10) << apart;
        ASSERT_EQ(timer.naps.size(), 1U) << apart;
        EXPECT_GE(timer.naps[0], apart - 110) << apart;
    }
    // Too near for a nap.
    EXPECT_NEAR(timer.awake_before_event_in(120), 120, 2);
    EXPECT_TRUE(timer.naps.empty());
}

TEST(Pacer, FollowsTheTimerButNotTheOddStall) {
    FakeTimer timer;
    timer.oversleep_usec = 2000;
    for (int event = 0; event < 32; ++event) {
        timer.awake_before_event_in(20'000);
    }
    EXPECT_LE(timer.awake_before_event_in(20'000), 10);

    timer.oversleep_usec = 10'000;
    timer.awake_before_event_in(50'000);
    timer.oversleep_usec = 2000;
    EXPECT_LE(timer.awake_before_event_in(20'000), 10);
}

TEST(Pacer, NapsAgainOnceALoadedMachineIsQuiet) {
    // Events closer than a loaded machine's naps wake late: it stays awake through them, and then sees no nap
    // that would show the load has gone.
    constexpr int64_t apart = 2600;
    FakeTimer timer;
    timer.oversleep_usec = 5000;
    for (int event = 0; event < 100; ++event) {
        timer.awake_before_event_in(apart);
    }
    // Quiet again: within a tenth of a second it naps to shortly before each event.
    timer.oversleep_usec = 100;
    for (int event = 0; event < 40; ++event) {
        timer.awake_before_event_in(apart);
    }
    EXPECT_LE(timer.awake_before_event_in(apart), 10);
}

TEST(Pacer, NapsInStretchesThatTheEnginesClockCanCheck) {
    FakeTimer timer;
    timer.awake_before_event_in(2'000'000);
    EXPECT_GE(timer.naps.size(), 2'000'000U / 50'100);
    for (const int64_t nap : timer.naps) {
        EXPECT_LE(nap, 50'000);
    }
}

TEST(Pacer, APostEndsTheRestAtOnceOrElseTheNextOne) {
    constexpr int64_t hour_usec = 3'600'000'000;
    const auto in_an_hour = [] {
        return static_cast<int64_t>(godot::Time::get_singleton()->get_ticks_usec()) + hour_usec;
    };
    Pacer pacer;
    pacer.post();
    pacer.rest_until(in_an_hour());
    pacer.post();
    pacer.pause(hour_usec);

    std::promise<void> resting;
    const std::future<void> rested = std::async(std::launch::async, [&] {
        resting.set_value();
        pacer.rest_until(in_an_hour());
    });
    resting.get_future().wait();
    pacer.post();
    EXPECT_EQ(rested.wait_for(std::chrono::seconds(30)), std::future_status::ready);
}

} // namespace
} // namespace wh::test
