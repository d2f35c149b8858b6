/*
 * Sets the stage's starting note length, transposes the selection and sounds one of its notes, and
 * pastes at the cursor's song position.
 */
#include "editing/editing.hpp"
#include "stage/preview.hpp"
#include "stage/stage.hpp"

namespace wh {

void stage_init_defaults(Stage& stage) {
    stage_reset_note_length(stage);
    stage.initialised = true;
}

void stage_reset_note_length(Stage& stage) {
    stage.remembered_note_length = usable_ticks_per_beat();
    stage.remembered_note_length_units = 1;
}

void stage_transpose_selection(int64_t semitones) {
    transpose_selected_notes(semitones);
    for (const StageGroup& group : model_state().stage_groups) {
        for (const EntityId instrument : group.instruments) {
            const auto* row = try_find_instrument_contents(instrument, model_state().editing_page);
            if (!row || row->selected_notes.empty()) {
                continue;
            }
            // Looked up after the transposing, so the note sounds at its new pitch.
            if (const Note* first = find_in(row->notes, row->selected_notes.front())) {
                stage_audition(instrument, first->pitch, first->velocity);
            }
            // Leaves even if no note was found, so one note sounds at most, however many
            // instruments have a selection.
            return;
        }
    }
}

void stage_paste_at_cursor(const Stage& stage) {
    paste(stage.cursor_song_pos, stage.paste_group());
}

} // namespace wh
