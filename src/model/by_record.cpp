// The accessors that take a record in place of its key. Most only pass the key on: the caller has just looked
// the record up, so finding it again costs next to nothing.
#include "model/accessors.hpp"

namespace wh {

void note_set_pitch(Note& note, int64_t pitch) {
    Note_pitch_set(note.id, pitch);
}

void note_set_playing_direct(Note& note, bool playing) {
    note.playing = playing;
}

void note_set_started_playing_direct(Note& note, bool started_playing) {
    note.started_playing = started_playing;
}

void instrument_set_midi_channel(Instrument& instrument, uint64_t channel) {
    Instrument_midi_channel_set(instrument.id, channel);
}

void instrument_set_soundfont_bank(Instrument& instrument, uint64_t bank) {
    Instrument_soundfont_bank_set(instrument.id, bank);
}

void instrument_set_soundfont_program(Instrument& instrument, uint64_t program) {
    Instrument_soundfont_program_set(instrument.id, program);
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
    StageGroup_y_midi_note_end_set_unwrapped(group.id, key);
}

EntityId page_create_tempo_change(Page& page, int64_t song_pos, float bpm) {
    return Page_tempo_changes_create_construct(page.id, song_pos, bpm);
}

EntityId page_create_time_signature_change(Page& page, int64_t song_pos, int64_t num, int64_t denom) {
    return Page_time_signature_changes_create_construct(page.id, song_pos, num, denom);
}

EntityId page_create_pitch_guide_change(Page& page, int64_t song_pos, int64_t pitch_guide) {
    return Page_pitch_guide_changes_create_construct(page.id, song_pos, pitch_guide);
}

void page_destroy_tempo_change(Page& page, EntityId change) {
    Page_tempo_changes_destroy(page.id, change);
}

void page_destroy_time_signature_change(Page& page, EntityId change) {
    Page_time_signature_changes_destroy(page.id, change);
}

void page_destroy_pitch_guide_change(Page& page, EntityId change) {
    Page_pitch_guide_changes_destroy(page.id, change);
}

EntityId instrument_contents_create_note(InstrumentContents& row, int64_t song_pos, int64_t pitch,
                                         int64_t length, int64_t velocity, bool started_playing, bool playing,
                                         float play_fade, float grow_fade) {
    return InstrumentContents_notes_create_construct(row.instrument_id, row.page_id, song_pos, pitch, length,
                                                     velocity, started_playing, playing, play_fade,
                                                     grow_fade);
}

EntityId instrument_contents_create_recording_note(InstrumentContents& row, int64_t song_pos, int64_t pitch,
                                                   int64_t length, int64_t velocity, bool started_playing,
                                                   bool playing, float play_fade, float grow_fade) {
    return InstrumentContents_recording_notes_create_construct(row.instrument_id, row.page_id, song_pos,
                                                               pitch, length, velocity, started_playing,
                                                               playing, play_fade, grow_fade);
}

void instrument_contents_destroy_note(InstrumentContents& row, EntityId note) {
    InstrumentContents_notes_destroy(row.instrument_id, row.page_id, note);
}

void instrument_contents_append_selected_notes(InstrumentContents& row, EntityId note) {
    InstrumentContents_selected_notes_append(row.instrument_id, row.page_id, note);
}

void instrument_contents_append_selected_notes_velocity_edit(InstrumentContents& row, EntityId note) {
    InstrumentContents_selected_notes_velocity_edit_append(row.instrument_id, row.page_id, note);
}

EntityId control_change_graph_contents_create_change(ControlChangeGraphContents& row, int64_t song_pos,
                                                     int64_t value, float play_fade) {
    return ControlChangeGraphContents_changes_create_construct(row.control_change_graph_id, row.page_id,
                                                               song_pos, value, play_fade);
}

void control_change_graph_contents_destroy_change(ControlChangeGraphContents& row, EntityId change) {
    ControlChangeGraphContents_changes_destroy(row.control_change_graph_id, row.page_id, change);
}

void control_change_graph_contents_append_selected_changes(ControlChangeGraphContents& row, EntityId change) {
    ControlChangeGraphContents_selected_changes_append(row.control_change_graph_id, row.page_id, change);
}

} // namespace wh
