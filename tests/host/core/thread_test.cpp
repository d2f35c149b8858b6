/*
 * Runs real threads against shared references, arrays and signals, then checks totals that a lost
 * update would change. Further tests cover starting a thread again and a clock that can be stopped
 * and set.
 */
#include "core/clock.hpp"
#include "host/core/core_test.hpp"

#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/resource.hpp>
#include <godot_cpp/classes/semaphore.hpp>
#include <godot_cpp/classes/thread.hpp>
#include <godot_cpp/classes/time.hpp>
#include <godot_cpp/core/mutex_lock.hpp>

using namespace godot;

namespace {

using Threads = CoreTest;

constexpr int rounds = 2000;
// Atomic because the signal is emitted outside the mutex, so workers count at the same time.
std::atomic<int> changes{0};

void count_change() {
    ++changes;
}

// `tally` is passed by value, but an Array copy refers to the same contents, so the pushes reach
// the caller's array.
int64_t work(const Ref<Semaphore>& start, const Ref<Mutex>& mutex, const Ref<Resource>& shared, Array tally) {
    start->wait();
    int64_t letters = 0;
    for (int round = 0; round < rounds; ++round) {
        // The trip through a Variant takes and drops references in every round, while other
        // workers do the same to this object.
        const Ref<Resource> copy = Variant(shared);
        // "name" and "s" make 5 letters, so a worker returns 5 * 2000 = 10000.
        letters += (copy->get_name() + "s").length();
        copy->emit_changed();
        const MutexLock outer(**mutex);
        // The second lock on the same thread would hang if the mutex were not recursive.
        const MutexLock inner(**mutex);
        tally.push_back(round);
    }
    return letters;
}

TEST_F(Threads, ShareValuesRefsAndSignals) {
    const Ref<Semaphore> start = memnew(Semaphore);
    const Ref<Mutex> mutex = memnew(Mutex);
    const Ref<Resource> shared = memnew(Resource);
    shared->set_name("name");
    shared->connect("changed", callable_mp_static(&count_change));
    const Array tally;

    constexpr int count = 3;
    Ref<Thread> threads[count];
    for (Ref<Thread>& thread : threads) {
        thread.instantiate();
        ASSERT_EQ(thread->start(callable_mp_static(&work).bind(start, mutex, shared, tally)), OK);
        // Certain to hold, as the worker is blocked on the semaphore until the post below.
        EXPECT_TRUE(thread->is_alive());
    }
    start->post(count);
    for (const Ref<Thread>& thread : threads) {
        EXPECT_EQ(thread->wait_to_finish(), Variant(5 * rounds));
        EXPECT_FALSE(thread->is_started());
    }
    // Each of the three workers has taken one permit, so none is left.
    EXPECT_FALSE(start->try_wait());
    EXPECT_EQ(tally.size(), count * rounds);
    EXPECT_EQ(changes, count * rounds);
    // The thread objects still exist here, so finishing must also have released the arguments
    // bound to their callables.
    EXPECT_EQ(shared->get_reference_count(), 1);
}

TEST_F(Threads, RunOneCallableAtATime) {
    const Ref<Thread> thread = memnew(Thread);
    thread->wait_to_finish();
    expect_error("must have been started");
    // The plus turns the lambda into the plain function pointer that `callable_mp_static` takes.
    const Callable nothing = callable_mp_static(+[] {});
    thread->start(nothing);
    // Refused even if the empty callable has already returned: a thread stays taken until
    // `wait_to_finish`.
    EXPECT_EQ(thread->start(nothing), ERR_ALREADY_IN_USE);
    expect_error("already started");
    thread->wait_to_finish();
    EXPECT_EQ(thread->start(nothing), OK);
    thread->wait_to_finish();
}

TEST_F(Threads, ReadAClockThatCanBeStopped) {
    host::set_clock(5000);
    host::advance_clock(250);
    OS::get_singleton()->delay_msec(1);
    // The real delay adds nothing while the clock stands: 5000 + 250. Once resumed it goes on from
    // there, so a delay of 1 ms leads to at least 6250.
    EXPECT_EQ(Time::get_singleton()->get_ticks_usec(), 5250u);
    host::resume_clock();
    OS::get_singleton()->delay_msec(1);
    EXPECT_GE(Time::get_singleton()->get_ticks_usec(), 6250u);
}

} // namespace
