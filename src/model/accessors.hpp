// The functions that read and change the song: one for each row of fields.def and each of its operations.
//
//     int64_t  Note_pitch_get(EntityId id);
//     void     Grid_snap_on_set(bool new_value);
//     EntityId Page_tempo_changes_create_construct(EntityId id, int64_t song_pos, float bpm);
//     void     InstrumentContents_selected_notes_append(EntityId instrument_id, EntityId page_id, EntityId);
//     uint64_t pages_count();
//
// A missing owner or element, an index outside its list, and a call before `init` are reported; the accessor
// then changes nothing and returns zero. `index_of` gives the count for an element that is not there. A
// setter that announces its change does nothing when the value is already in place.
//
// Changes belong on the main thread. Other threads may read under a `ReadLock`.
#pragma once

#include "model/limits.hpp"
#include "model/records.hpp"
#include "model/signatures.hpp"

#include <span>
#include <string>
#include <string_view>

namespace wh {

#define WH_ACCESSOR(Result, suffix, operation, args, stem, Owner, T)                                         \
    Result stem##_##suffix(WH_SIGNATURE(WH_AS_PARAMETER, Owner, args, T));
#include "model/accessors.def"

/// Reports that a setter refuses a value, in one line such as "StageGroup_y_midi_note_end_set_wrapped: 20 is
/// below the group's lowest key 30 (trying to set_wrapped y_midi_note_end)". For the setters written by hand;
/// the accessors report their own.
void report_refused_value(std::string_view accessor, std::string_view operation, std::string_view field,
                          const std::string& why);

/// "there is no Page 99999", for `report_refused_value`.
std::string no_such_record(std::string_view record, EntityId id);

/// Whether the field `member` may hold the value, as its accessors judge it; reported as above if not.
template <auto member, class T>
bool admits_value(std::string_view accessor, std::string_view operation, std::string_view field,
                  const T& value) {
    const std::string why = limits::refusal(limits::of<member>, value);
    if (!why.empty()) {
        report_refused_value(accessor, operation, field, why);
    }
    return why.empty();
}

/// Moves editing to a page, clearing the inner loop and, unless playing, rewinding the playhead. It is the
/// one wrapped setter that lives in the model, which needs it when the viewed page is removed.
void editing_page_set_wrapped(EntityId new_value);

/// Inserts a copy of `note` that keeps its id. Undoable.
void InstrumentContents_notes_insert_value(EntityId instrument_id, EntityId page_id, const Note& note);

/// Destroys the page's instrument rows and then its lane rows, each from the last to the first, and each
/// table in one pass. Undoable, and undone and redone in one pass too.
void contents_rows_destroy_of_page(EntityId page_id);

/// The same for the rows of an instrument and those of the lanes it had.
void contents_rows_destroy_of_instrument(EntityId instrument_id, std::span<const EntityId> lane_ids);

// The same operations on a record of the song that the caller has already found.

void note_set_pitch(Note& note, int64_t pitch);
/// Announced but not recorded: for a note that is still being played in.
void note_set_length_unrecorded(Note& note, int64_t length);
void note_set_playing_direct(Note& note, bool playing);
void note_set_started_playing_direct(Note& note, bool started_playing);

void instrument_set_volume(Instrument& instrument, int64_t volume);
void instrument_set_pan(Instrument& instrument, int64_t pan);
void instrument_set_delay_send(Instrument& instrument, float send);

void stage_group_set_y_pos(StageGroup& group, int64_t y_pos);
void stage_group_set_y_midi_note_begin(StageGroup& group, int64_t key);
void stage_group_set_y_midi_note_end(StageGroup& group, int64_t key);

EntityId page_create_tempo_change(Page& page, int64_t song_pos, float bpm);
EntityId page_create_time_signature_change(Page& page, int64_t song_pos, int64_t num, int64_t denom);
EntityId page_create_pitch_guide_change(Page& page, int64_t song_pos, int64_t pitch_guide);

EntityId instrument_contents_create_note(InstrumentContents& row, int64_t song_pos, int64_t pitch,
                                         int64_t length, int64_t velocity);
EntityId instrument_contents_create_recording_note(InstrumentContents& row, int64_t song_pos, int64_t pitch,
                                                   int64_t length, int64_t velocity);

} // namespace wh
