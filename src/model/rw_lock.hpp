// The gate that keeps other threads out of the song while the main thread reshapes its lists.
//
// Only the main thread writes, so it reads without the gate. Neither side allocates or times out. While
// holding the writer side, never wait for a thread that may be waiting to read, and never enter it while
// holding a mutex that a reader takes.
#pragma once

#include <atomic>
#include <cstdint>

namespace wh {

struct RwLock {
    std::atomic<int32_t> readers = 0; ///< Threads inside the reader side.
    std::atomic<int32_t> writers = 0; ///< Open writer spans, nested ones counted separately.
};

/// The writer side of the song's gate. Entering waits for the readers to leave; nesting costs next to
/// nothing, so hold it once around a bulk change.
void song_writing_begin();
void song_writing_end();

/// Grows each time the writer side is entered, as it is for every change of the song's lists, and with every
/// edit that is written, so that what is worked out from the song can tell whether it still holds. Main
/// thread.
uint64_t song_change_count();
/// For an edit, which may change a value without entering the writer side.
void count_song_change();
/// The same, for an edit or a run of edits about to be written.
void count_edit_written();
/// The count just before the last edit, or run of edits, was written.
uint64_t song_change_count_before_last_edit();

/// The reader side of the song's gate. It nests, and an end without a begin is ignored.
void other_thread_reading_begin();
void other_thread_reading_end();

/// Enters the reader side only if no writer is there; when true, `other_thread_reading_end` must follow.
bool other_thread_reading_try_begin();

/// The counter that new ids are taken from, as it stood when the writer side was last left: no record that
/// a reader finds in the lists has an id from a later count. Any thread; inside the reader side.
int64_t id_counter_for_readers();

/// Calls `Begin` now and `End` at the end of the scope.
template <void (*Begin)(), void (*End)()>
class [[nodiscard]] Bracket {
public:
    Bracket() { Begin(); }
    ~Bracket() { End(); }
    Bracket(const Bracket&) = delete;
    Bracket& operator=(const Bracket&) = delete;
};

using WriteLock = Bracket<song_writing_begin, song_writing_end>;
using ReadLock = Bracket<other_thread_reading_begin, other_thread_reading_end>;

} // namespace wh
