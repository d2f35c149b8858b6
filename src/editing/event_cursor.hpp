// Walks one instrument's notes and controller changes over the whole arrangement, in the order they sound.
//
// Skipped entries are walked too. At one tick, an earlier entry comes first, and within an entry controller
// changes come before notes. The cursor points into the song, which must not change during a walk.
#pragma once

#include "model/model.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace wh {

enum class EventKind { Note, ControlChange };

/// What is left to deliver of one row: its notes, or the changes of one lane.
struct EventCursorSource {
    int64_t tick = 0; ///< of its next event
    size_t rank = 0;  ///< decides between equal ticks
    int32_t entry_index = 0;
    int64_t offset = 0;
    int32_t controller = 0;
    std::span<const Note> notes;
    std::span<const ControlChange> changes;
};

struct InstrumentEventCursor {
    std::vector<EventCursorSource> sources; ///< a heap, earliest on top

    // The current event, once instrument_event_cursor_next has returned true.
    int32_t entry_index = 0; ///< in `page_arrangement`
    int64_t offset = 0;      ///< the summed lengths of the pages before that entry, in ticks
    int64_t tick = 0;        ///< `offset` plus the event's `song_pos`
    EventKind kind = EventKind::Note;
    Note note{};
    int32_t controller = 0; ///< of the lane that holds `change`; -1 is the pitch wheel
    ControlChange change{};
};

InstrumentEventCursor& instrument_event_cursor_init(InstrumentEventCursor& cursor,
                                                    const Instrument& instrument);

/// Steps to the next event; false when none is left.
bool instrument_event_cursor_next(InstrumentEventCursor& cursor);

} // namespace wh
