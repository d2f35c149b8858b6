// Each side counts itself in before it looks at the other's counter, and a reader backs out when it sees a
// writer. With sequentially consistent atomics the two can therefore never both be inside.
#include "model/rw_lock.hpp"

#include "model/history.hpp"

#include <chrono>
#include <thread>

namespace wh {
namespace {

// A script may read on any thread, the main one included, and need not balance its calls. Knowing what this
// thread holds keeps it from waiting for itself or from releasing what another holds.
thread_local int32_t reading_depth = 0;
thread_local int32_t writing_depth = 0;
/// How often the writer side was entered or an edit written. Atomic, as the threaded tests may write from a
/// thread of their own.
std::atomic<uint64_t> song_writings = 0;
std::atomic<uint64_t> count_before_last_edit = 0;
/// `EditContext::id_gen`, which belongs to the main thread, for the readers. Records join the lists only
/// inside the writer side, so it is taken as that is left.
std::atomic<int64_t> id_counter_at_writing_end = 0;

void back_off() {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

/// Most reader spans last microseconds, so a writer gives way a few times before it starts to sleep.
void wait_for_other_readers(const RwLock& gate) {
    constexpr int yields_before_sleeping = 64;
    const int32_t own = reading_depth > 0 ? 1 : 0;
    for (int attempt = 0; gate.readers > own; ++attempt) {
        if (attempt < yields_before_sleeping) {
            std::this_thread::yield();
        } else {
            back_off();
        }
    }
}

bool try_enter_as_reader(RwLock& gate) {
    const auto is_shut = [&gate] { return gate.writers > 0 && writing_depth == 0; };
    if (is_shut()) {
        return false;
    }
    ++gate.readers;
    if (is_shut()) {
        --gate.readers;
        return false;
    }
    return true;
}

} // namespace

void song_writing_begin() {
    RwLock& gate = edit_context().gate;
    count_song_change();
    ++gate.writers;
    if (writing_depth++ == 0) {
        wait_for_other_readers(gate);
    }
}

void song_writing_end() {
    if (--writing_depth == 0) {
        id_counter_at_writing_end.store(edit_context().id_gen, std::memory_order_relaxed);
    }
    --edit_context().gate.writers;
}

int64_t id_counter_for_readers() {
    return id_counter_at_writing_end.load(std::memory_order_relaxed);
}

void count_song_change() {
    song_writings.fetch_add(1, std::memory_order_relaxed);
}

void count_edit_written() {
    count_before_last_edit.store(song_writings.fetch_add(1, std::memory_order_relaxed),
                                 std::memory_order_relaxed);
}

uint64_t song_change_count_before_last_edit() {
    return count_before_last_edit.load(std::memory_order_relaxed);
}

uint64_t song_change_count() {
    return song_writings.load(std::memory_order_relaxed);
}

bool other_thread_reading_try_begin() {
    if (reading_depth == 0 && !try_enter_as_reader(edit_context().gate)) {
        return false;
    }
    ++reading_depth;
    return true;
}

void other_thread_reading_begin() {
    while (!other_thread_reading_try_begin()) {
        back_off();
    }
}

void other_thread_reading_end() {
    if (reading_depth > 0 && --reading_depth == 0) {
        --edit_context().gate.readers;
    }
}

} // namespace wh
