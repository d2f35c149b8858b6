#include "core/clock.hpp"

#include "core/singleton.hpp"

#include <godot_cpp/classes/time.hpp>

#include <chrono>
#include <mutex>

namespace {

uint64_t steady_usec() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::mutex clock_mutex;
bool is_running = true;
/// The reading of a stopped clock, or what a running one adds to the steady clock, modulo 2^64.
uint64_t offset = -steady_usec();

} // namespace

namespace host {

void set_clock(uint64_t usec) {
    const std::scoped_lock lock(clock_mutex);
    is_running = false;
    offset = usec;
}

void advance_clock(uint64_t usec) {
    const std::scoped_lock lock(clock_mutex);
    offset += usec;
}

void resume_clock() {
    const std::scoped_lock lock(clock_mutex);
    if (!std::exchange(is_running, true)) {
        offset -= steady_usec();
    }
}

} // namespace host

namespace godot {

Time* Time::get_singleton() {
    return host::lasting_instance<Time>();
}

uint64_t Time::get_ticks_usec() const {
    const std::scoped_lock lock(clock_mutex);
    return is_running ? offset + steady_usec() : offset;
}

} // namespace godot
