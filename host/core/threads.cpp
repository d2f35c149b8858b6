// Thread, Mutex and Semaphore, on the standard library's.

#include "core/access.hpp"

#include <godot_cpp/classes/mutex.hpp>
#include <godot_cpp/classes/semaphore.hpp>
#include <godot_cpp/classes/thread.hpp>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace godot {
namespace {

using internal::content;

/// Shared with the running thread, which may outlive its Thread.
struct Run {
    std::thread thread;
    std::atomic<bool> is_alive{true};
    Variant result;
};

struct Counter {
    bool try_take() {
        const bool is_available = count > 0;
        count -= is_available ? 1 : 0;
        return is_available;
    }

    std::mutex mutex;
    std::condition_variable posted;
    int64_t count = 0;
};

} // namespace

Thread::~Thread() {
    if (is_started()) {
        WARN_PRINT("A Thread is being destroyed without wait_to_finish() having been called on it.");
        content<Run>(run_).thread.detach();
    }
}

// Without privileges a thread cannot raise its priority on Linux, and the engine does not try.
Error Thread::start(const Callable& callable, Priority /*priority*/) {
    ERR_FAIL_COND_V_MSG(is_started(), ERR_ALREADY_IN_USE, "Thread already started.");
    ERR_FAIL_COND_V(!callable.is_valid(), ERR_INVALID_PARAMETER);
    run_ = internal::Shared(new internal::Block<Run>);
    content<Run>(run_).thread = std::thread([run = run_, callable] {
        content<Run>(run).result = callable.call();
        content<Run>(run).is_alive = false;
    });
    return OK;
}

bool Thread::is_started() const {
    return run_.get<internal::SharedBlock>() != nullptr;
}

bool Thread::is_alive() const {
    return is_started() && content<Run>(run_).is_alive;
}

Variant Thread::wait_to_finish() {
    ERR_FAIL_COND_V_MSG(!is_started(), Variant(),
                        "Thread must have been started to wait for its completion.");
    Run& run = content<Run>(run_);
    ERR_FAIL_COND_V_MSG(run.thread.get_id() == std::this_thread::get_id(), Variant(),
                        "A Thread can't wait for itself to finish.");
    run.thread.join();
    const internal::Shared finished = std::move(run_);
    return run.result;
}

Mutex::Mutex() : state_(new internal::Block<std::recursive_mutex>) {}

void Mutex::lock() {
    content<std::recursive_mutex>(state_).lock();
}

void Mutex::unlock() {
    content<std::recursive_mutex>(state_).unlock();
}

Semaphore::Semaphore() : state_(new internal::Block<Counter>) {}

void Semaphore::wait() {
    Counter& counter = content<Counter>(state_);
    std::unique_lock lock(counter.mutex);
    counter.posted.wait(lock, [&counter] { return counter.try_take(); });
}

bool Semaphore::try_wait() {
    Counter& counter = content<Counter>(state_);
    const std::scoped_lock lock(counter.mutex);
    return counter.try_take();
}

void Semaphore::post(int32_t count) {
    ERR_FAIL_COND(count <= 0);
    Counter& counter = content<Counter>(state_);
    const std::scoped_lock lock(counter.mutex);
    counter.count += count;
    counter.posted.notify_all();
}

} // namespace godot
