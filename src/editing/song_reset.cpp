/*
 * Brackets the replacement of a song: the reset empties it and writes starting values with
 * recording suppressed, the caller fills the tables, and the finish resumes recording and
 * refreshes what depends on the song. The finish reads the loaded tables, so it must come last.
 */
#include "editing/song_reset.hpp"

#include "editing/instruments.hpp"
#include "editing/musical_time.hpp"
#include "editing/pages.hpp"
#include "editing/wrapped_setters.hpp"

namespace wh {
namespace {

/// Whatever is not named here starts at zero.
void write_new_song_values() {
    ticks_per_beat_set(default_ticks_per_beat);
    global_bpm_set(default_bpm);
    global_time_signature_num_set(4);
    global_time_signature_denom_set(4);

    Grid_beat_world_width_set(80.0f);
    Grid_cell_world_height_set(16.0f);
    Grid_snap_on_set(true);
    Grid_snap_denom_set(16);
    // The snap grid swings only where this equals the snap denominator. With 8 here and 16 above,
    // switching swing on leaves the new song's grid straight until one of them changes.
    Grid_swing_for_denom_set_unwrapped(8);
    Grid_swing_amount_set_unwrapped(0.1f);
    // Reads back the amount, so it must follow the line that sets it.
    Grid_swing_amount_previously_adjusted_notes_set(Grid_swing_amount_get());

    Synth_master_volume_set(1.0f);
    Synth_display_meter_set(silent_meter);
    DelayUnit_amount_set(1.0f);
    new_note_velocity_set(highest_midi_value);
}

} // namespace

void reset_song_to_defaults() {
    const WriteLock lock;
    deinit();
    init();
    forget_the_splits();
    edit_context().recording_suppressed = true;
    write_new_song_values();
}

void finish_song_load(bool differs_from_file) {
    edit_context().has_unsaved_changes = differs_from_file;
    edit_context().recording_suppressed = false;
    hooks().emit_on_state_refresh();
    hooks().my_gui_request_title_update();
    hooks().my_gui_on_song_loaded();
    hooks().midi_out_send_instrument_states();

    ModelState& song = model_state();
    // A viewed arrangement entry takes precedence over an archived page. With neither, the editing
    // page stays as it is.
    if (song.viewing_page_entry != 0) {
        song.editing_page = PageArrangeEntry_page_get(song.viewing_page_entry);
    } else if (song.viewing_archived_page != 0) {
        song.editing_page = song.viewing_archived_page;
    }
    sync_delay_playback_pos();
    for (Instrument& instrument : song.instruments) {
        instrument.display_meter = silent_meter;
    }
}

} // namespace wh
