// Finding a record by its id, or a contents row by its pair of keys.
//
// A lookup by id resumes near its last hit, so working through a selection in list order costs one pass over
// the song; a contents row is taken from the index that its table keeps. The result is good until the list
// that holds it changes. Other threads need a `ReadLock`.
#pragma once

#include "model/records.hpp"

namespace wh {

/// Null when the song and the clipboard have no such record. `Record` is any record with an id.
template <class Record>
Record* try_find(EntityId id);

/// As `try_find`, but a miss is reported as "Can't find <Record>".
template <class Record>
Record* find(EntityId id);

// clang-format off
inline Note* find_note(EntityId id) { return find<Note>(id); }
inline Note* try_find_note(EntityId id) { return try_find<Note>(id); }
inline Instrument* find_instrument(EntityId id) { return find<Instrument>(id); }
inline Page* find_page(EntityId id) { return find<Page>(id); }
inline PageArrangeEntry* find_page_arrange_entry(EntityId id) { return find<PageArrangeEntry>(id); }
inline StageGroup* find_stage_group(EntityId id) { return find<StageGroup>(id); }
// clang-format on

/// A miss is reported once for each pair of keys until the song is replaced, as "Can't find
/// InstrumentContents of Instrument 12 on Page 14 (instrument_contents_create makes it)".
InstrumentContents* find_instrument_contents(EntityId instrument_id, EntityId page_id);
InstrumentContents* try_find_instrument_contents(EntityId instrument_id, EntityId page_id);
ControlChangeGraphContents* find_control_change_graph_contents(EntityId control_change_graph_id,
                                                               EntityId page_id);
ControlChangeGraphContents* try_find_control_change_graph_contents(EntityId control_change_graph_id,
                                                                   EntityId page_id);

/// Lets the rows that were missing be reported again. For a song that replaces the last.
void forget_reported_rows();

/// The index of the record with that id in one list, or `list.size()`.
template <class Record>
size_t index_of_id(const ModelList<Record>& list, EntityId id) {
    return list.find_near_last_hit([id](const Record& record) { return record.id == id; });
}

/// The record with that id in one list, or null. Nothing is reported.
template <class List>
auto* find_in(List& list, EntityId id) {
    const size_t index = index_of_id(list, id);
    return index < list.size() ? &list[index] : nullptr;
}

} // namespace wh
