// The accessors that take a record in place of its key. Most only pass the key on: the caller has just looked
// the record up, so finding it again costs next to nothing.
#include "model/accessors.hpp"

namespace wh {

// Only the id is used, so the change lands on the record in the song, even if the caller passes a
// copy.
void note_set_pitch(Note& note, int64_t pitch) {
    Note_pitch_set(note.id, pitch);
}

void note_set_playing_direct(Note& note, bool playing) {
    // Written straight into the caller's record, bypassing the accessors: nothing is checked,
    // recorded or announced. The reference must therefore be to the song's own note, not a copy.
    note.playing = playing;
}

void note_set_started_playing_direct(Note& note, bool started_playing) {
    // A plain write, as in `note_set_playing_direct`.
    note.started_playing = started_playing;
}

void instrument_set_volume(Instrument& instrument, int64_t volume) {
    Instrument_volume_set(instrument.id, volume);
}

void instrument_set_pan(Instrument& instrument, int64_t pan) {
    Instrument_pan_set(instrument.id, pan);
}

void instrument_set_delay_send(Instrument& instrument, float send) {
    Instrument_delay_send_set(instrument.id, send);
}

void stage_group_set_y_pos(StageGroup& group, int64_t y_pos) {
    StageGroup_y_pos_set(group.id, y_pos);
}

void stage_group_set_y_midi_note_begin(StageGroup& group, int64_t key) {
    StageGroup_y_midi_note_begin_set_unwrapped(group.id, key);
}

void stage_group_set_y_midi_note_end(StageGroup& group, int64_t key) {
    // Takes the unwrapped setter, not `StageGroup_y_midi_note_end_set_wrapped`, whose sample
    // report in the header compares the key with the group's lowest.
    StageGroup_y_midi_note_end_set_unwrapped(group.id, key);
}

EntityId page_create_tempo_change(Page& page, int64_t song_pos, float bpm) {
    // The page must already be in the song, since the change is added by id and not to the `Page`
    // passed in.
    return Page_tempo_changes_create_construct(page.id, song_pos, bpm);
}

EntityId page_create_time_signature_change(Page& page, int64_t song_pos, int64_t num, int64_t denom) {
    return Page_time_signature_changes_create_construct(page.id, song_pos, num, denom);
}

EntityId page_create_pitch_guide_change(Page& page, int64_t song_pos, int64_t pitch_guide) {
    return Page_pitch_guide_changes_create_construct(page.id, song_pos, pitch_guide);
}

EntityId instrument_contents_create_note(InstrumentContents& row, int64_t song_pos, int64_t pitch,
                                         int64_t length, int64_t velocity) {
    // A contents row is addressed by its instrument and page together. The last four arguments are
    // fixed here, so a caller that needs other values has to use the keyed accessor itself.
    return InstrumentContents_notes_create_construct(row.instrument_id, row.page_id, song_pos, pitch, length,
                                                     velocity, false, false, 0, 0);
}

EntityId instrument_contents_create_recording_note(InstrumentContents& row, int64_t song_pos, int64_t pitch,
                                                   int64_t length, int64_t velocity) {
    // Goes to the row's `recording_notes`, a separate list from `notes`, with the same fixed
    // trailing arguments.
    return InstrumentContents_recording_notes_create_construct(row.instrument_id, row.page_id, song_pos,
                                                               pitch, length, velocity, false, false, 0, 0);
}

} // namespace wh
