/*
 * Merges the sorted event lists of one instrument into a single walk over the arrangement.
 * Initialising puts one source per non-empty list and arrangement entry on a heap; each step pops
 * the earliest source, delivers its first event and puts the rest back. The order holds only if
 * each list is itself sorted by `song_pos`, because just the first event of a list is compared.
 */
#include "editing/event_cursor.hpp"

#include "editing/arithmetic.hpp"

#include <tuple>

namespace wh {
namespace {

// The standard heap keeps its greatest element on top, so "later" as the ordering brings the
// earliest there.
bool sounds_later(const EventCursorSource& a, const EventCursorSource& b) {
    return std::tie(a.tick, a.rank) > std::tie(b.tick, b.rank);
}

/// Puts the source on the heap at its next event, if it has one.
void schedule(InstrumentEventCursor& cursor, EventCursorSource source) {
    if (source.notes.empty() && source.changes.empty()) {
        return;
    }
    const int64_t song_pos = source.notes.empty() ? source.changes[0].song_pos : source.notes[0].song_pos;
    source.tick = saturating_add(source.offset, song_pos);
    cursor.sources.push_back(source);
    std::ranges::push_heap(cursor.sources, sounds_later);
}

/// `entry` holds what the sources of one arrangement entry have in common.
void add_sources(InstrumentEventCursor& cursor, const Instrument& instrument, EntityId page,
                 const EventCursorSource& entry) {
    const InstrumentContents* row = find_instrument_contents(instrument.id, page);
    if (!row) {
        return;
    }
    const auto add = [&](int32_t controller, std::span<const Note> notes,
                         std::span<const ControlChange> changes) {
        // Nothing is popped while sources are added, so the size grows with each one and ranks
        // follow the order of adding. Lanes are added before notes, which puts changes first at
        // equal ticks.
        schedule(cursor, {.rank = cursor.sources.size(),
                          .entry_index = entry.entry_index,
                          .offset = entry.offset,
                          .controller = controller,
                          .notes = notes,
                          .changes = changes});
    };
    for (const ControlChangeGraph& lane : instrument.control_change_graphs) {
        if (const ControlChangeGraphContents* lane_row = find_control_change_graph_contents(lane.id, page)) {
            add(static_cast<int32_t>(lane.controller.get()), {}, lane_row->changes);
        }
    }
    add(0, row->notes, {});
}

} // namespace

InstrumentEventCursor& instrument_event_cursor_init(InstrumentEventCursor& cursor,
                                                    const Instrument& instrument) {
    cursor = {};
    EventCursorSource place;
    for (const PageArrangeEntry& entry : model_state().page_arrangement) {
        // An entry whose page is missing adds no length but still counts in `entry_index`, which
        // stays a position in `page_arrangement`.
        if (const Page* page = find_page(entry.page)) {
            add_sources(cursor, instrument, page->id, place);
            place.offset = saturating_add(place.offset, page->length);
        }
        ++place.entry_index;
    }
    return cursor;
}

bool instrument_event_cursor_next(InstrumentEventCursor& cursor) {
    if (cursor.sources.empty()) {
        return false;
    }
    std::ranges::pop_heap(cursor.sources, sounds_later);
    EventCursorSource source = cursor.sources.back();
    cursor.sources.pop_back();

    cursor.entry_index = source.entry_index;
    cursor.offset = source.offset;
    cursor.tick = source.tick;
    if (source.notes.empty()) {
        cursor.kind = EventKind::ControlChange;
        cursor.controller = source.controller;
        cursor.change = source.changes[0];
        source.changes = source.changes.subspan(1);
    } else {
        cursor.kind = EventKind::Note;
        cursor.note = source.notes[0];
        source.notes = source.notes.subspan(1);
    }
    // The source keeps its rank, so ties are decided the same way throughout the walk.
    schedule(cursor, source);
    return true;
}

} // namespace wh
