// The layout of a song file: every key, in the order in which it stands in the file, declared once for
// reading and writing.
//
// `key(name, field, range, fallback)` reads or writes one field; a list of records becomes an array of
// dictionaries, and `key.block` a nested one. Range and fallback matter only to reading.
#pragma once

#include "editing/editing.hpp"
#include "model/limits.hpp"
#include "model/model.hpp"
#include "model/rows.hpp"

namespace wh {

constexpr const char* current_file_version = "11/12/25";

// The keys that are also looked at outside the tables below.
constexpr const char* file_version_key = "file version";
constexpr const char* id_counter_key = "context.id_gen";
constexpr const char* pages_key = "pages";
constexpr const char* instrument_contents_key = "instrument_contents";
constexpr const char* control_change_graph_contents_key = "control_change_graph_contents";
constexpr const char* song_path_key = "current_song_path";
constexpr const char* ticks_per_beat_key = "ticks_per_beat";
/// Only in the autosave, which is no save of the song: whether the song differs from its own file, or has
/// none. An autosave without it comes from an older version, which could not tell.
constexpr const char* unsaved_changes_key = "unsaved_changes";

// What some keys read as when they are missing.
constexpr int64_t fallback_snap_denom = 16;
constexpr int64_t fallback_swing_denom = 8;
constexpr int64_t fallback_time_signature = 4; ///< Numerator and denominator alike.
constexpr float fallback_master_volume = 1.0f;

void song_keys(const auto& key, Player& player) {
    key("playhead_start_ticks", player.playhead_start_ticks, limits::of<&Player::playhead_start_ticks>);
    key("inner_loop_start_ticks", player.inner_loop_start_ticks, limits::of<&Player::inner_loop_start_ticks>);
    key("inner_loop_end_ticks", player.inner_loop_end_ticks, limits::of<&Player::inner_loop_end_ticks>);
    key("midi_input_channel", player.midi_input_channel, limits::of<&Player::midi_input_channel>);
}

void song_keys(const auto& key, Grid& grid) {
    key("snap_on", grid.snap_on, true);
    key("snap_denominator", grid.snap_denom, limits::of<&Grid::snap_denom>, fallback_snap_denom);
    key("triplet_on", grid.triplet_on);
    key("swing_on", grid.swing_on);
    key("swing_for_denom", grid.swing_for_denom, limits::of<&Grid::swing_for_denom>, fallback_swing_denom);
    key("swing_amount", grid.swing_amount, limits::of<&Grid::swing_amount>);
    key("_swing_amount_previously_adjusted_notes", grid.swing_amount_previously_adjusted_notes,
        limits::of<&Grid::swing_amount_previously_adjusted_notes>);
}

void song_keys(const auto& key, DelayUnit& delay) {
    key("amount", delay.amount, limits::of<&DelayUnit::amount>);
    key("feedback", delay.feedback, limits::of<&DelayUnit::feedback>);
    key("time", delay.time, limits::of<&DelayUnit::time>);
}

void song_keys(const auto& key, SynthState& state) {
    key("master_volume", state.master_volume, limits::of<&SynthState::master_volume>, fallback_master_volume);
    key.block("delay_unit", state.delay_unit);
}

void song_keys(const auto& key, PanZoom& view) {
    key("view_follow", view.view_follow);
    key("view_matrix_translation", view.view_matrix_translation,
        limits::of<&PanZoom::view_matrix_translation>);
    key("zoom", view.zoom, limits::of<&PanZoom::zoom>);
    key("window_size", view.window_size, limits::of<&PanZoom::window_size>);
}

void song_keys(const auto& key, ControlChangeGraph& lane) {
    key("id", lane.id);
    key("controller", lane.controller, limits::of<&ControlChangeGraph::controller>);
}

void song_keys(const auto& key, Instrument& instrument) {
    key("id", instrument.id);
    key("midi_channel", instrument.midi_channel, limits::of<&Instrument::midi_channel>);
    key("soundfont_bank", instrument.soundfont_bank, limits::of<&Instrument::soundfont_bank>);
    key("soundfont_program", instrument.soundfont_program, limits::of<&Instrument::soundfont_program>);
    key("volume", instrument.volume, limits::of<&Instrument::volume>);
    key("pan", instrument.pan, limits::of<&Instrument::pan>);
    key("delay_send", instrument.delay_send, limits::of<&Instrument::delay_send>);
    key("solo", instrument.solo);
    key("mute", instrument.mute);
    key("control_change_graphs", instrument.control_change_graphs);
}

void payload_keys(const auto& key, TempoChange& change) {
    key("bpm", change.bpm, limits::of<&TempoChange::bpm>, default_bpm);
}

void payload_keys(const auto& key, TimeSignatureChange& change) {
    key("num", change.num, limits::of<&TimeSignatureChange::num>, fallback_time_signature);
    key("denom", change.denom, limits::of<&TimeSignatureChange::denom>, fallback_time_signature);
}

void payload_keys(const auto& key, PitchGuideChange& change) {
    key("pitch_guide", change.pitch_guide);
}

void payload_keys(const auto& key, Note& note) {
    key("pitch", note.pitch, limits::of<&Note::pitch>);
    key("length", note.length, limits::of<&Note::length>);
    key("velocity", note.velocity, limits::of<&Note::velocity>);
}

void payload_keys(const auto& key, ControlChange& change) {
    key("value", change.value, limits::of<&ControlChange::value>);
}

/// Notes, and changes of every kind.
void song_keys(const auto& key, HasSongPos auto& event) {
    key("id", event.id);
    key("song_pos", event.song_pos, limits::of<&std::remove_reference_t<decltype(event)>::song_pos>);
    payload_keys(key, event);
}

/// All of a page but its id, which is the same in older files.
void page_content_keys(const auto& key, Page& page) {
    key("name", page.name);
    key("length", page.length, limits::of<&Page::length>);
    key("intro_length", page.intro_length, limits::of<&Page::intro_length>);
    key("outro_length", page.outro_length, limits::of<&Page::outro_length>);
    key("tempo_changes", page.tempo_changes);
    key("time_signature_changes", page.time_signature_changes);
    key("pitch_guide_changes", page.pitch_guide_changes);
    key("archived", page.archived);
}

void song_keys(const auto& key, Page& page) {
    key("id", page.id);
    page_content_keys(key, page);
}

void song_keys(const auto& key, PageArrangeEntry& entry) {
    key("id", entry.id);
    key("page", entry.page);
    key("skip", entry.skip);
}

/// Where a group lies on the stage, which is the same in older files.
void group_extent_keys(const auto& key, StageGroup& group) {
    key("y_pos", group.y_pos, limits::of<&StageGroup::y_pos>);
    key("y_midi_note_begin", group.y_midi_note_begin, limits::of<&StageGroup::y_midi_note_begin>);
    key("y_midi_note_end", group.y_midi_note_end, limits::of<&StageGroup::y_midi_note_end>);
}

void song_keys(const auto& key, StageGroup& group) {
    key("id", group.id);
    key("instruments", group.instruments);
    key("editing_instrument", group.editing_instrument);
    group_extent_keys(key, group);
}

void song_keys(const auto& key, InstrumentContents& row) {
    key("instrument_id", row.instrument_id);
    key("page_id", row.page_id);
    key("notes", row.notes);
}

void song_keys(const auto& key, ControlChangeGraphContents& row) {
    key("control_change_graph_id", row.control_change_graph_id);
    key("page_id", row.page_id);
    key("changes", row.changes);
}

/// In the file these follow the version and the id counter.
void song_keys(const auto& key, ModelState& song) {
    key.block("player", song.player);
    key.block("grid", song.grid);
    key.block("synth", song.synth);
    key.block("pan_zoom", song.pan_zoom);
    key("instruments", song.instruments);
    key(pages_key, song.pages);
    key("page_arrangement", song.page_arrangement);
    key("viewing_page_entry", song.viewing_page_entry);
    key("viewing_archived_page", song.viewing_archived_page);
    key("stage_groups", song.stage_groups);
    key(instrument_contents_key, song.instrument_contents);
    key(control_change_graph_contents_key, song.control_change_graph_contents);
    key(song_path_key, song.current_song_path);
    key("soundfont_path", song.soundfont_path);
    key(ticks_per_beat_key, song.ticks_per_beat, limits::of<&ModelState::ticks_per_beat>);
    key("global_bpm", song.global_bpm, limits::of<&ModelState::global_bpm>, default_bpm);
    key("global_time_signature_num", song.global_time_signature_num,
        limits::of<&ModelState::global_time_signature_num>, fallback_time_signature);
    key("global_time_signature_denom", song.global_time_signature_denom,
        limits::of<&ModelState::global_time_signature_denom>, fallback_time_signature);
    key("global_pitch_guide", song.global_pitch_guide);
}

} // namespace wh
