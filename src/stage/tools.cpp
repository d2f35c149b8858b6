/*
 * Carries out presses and drags on the stage: erasing, choosing an instrument, setting the inner
 * loop, resizing groups, sounding piano keys and editing velocities. What lies under the pointer
 * comes from the Stage's hover and hit fields, so these must be current when a function is called.
 * The loop and group-edge drags also need `press_hover` from the press, and set absolute values
 * rather than add steps.
 */
#include "editing/editing.hpp"
#include "stage/geometry.hpp"
#include "stage/gesture.hpp"
#include "stage/hit_test.hpp"
#include "stage/preview.hpp"
#include "stage/tag_rows.hpp"

namespace wh {
namespace {

// Both ends of a note count, so where one ends as the next begins, either is a match.
bool has_note_at(EntityId instrument, const Gesture& gesture) {
    const Stage& stage = gesture.stage;
    const InstrumentContents* row = find_instrument_contents(instrument, gesture.page.id);
    return row && std::ranges::any_of(row->notes, [&](const Note& note) {
               return note.pitch == stage.hover_pitch && note.song_pos <= stage.cursor_song_pos &&
                      stage.cursor_song_pos <= end_of(note);
           });
}

/// Moves a stretch of the song's groups down by `rows`.
void shift_groups(std::span<StageGroup> groups, int64_t rows) {
    for (StageGroup& group : groups) {
        stage_group_set_y_pos(group, saturating_add(group.y_pos, rows));
    }
}

} // namespace

void erase_hovered(const Gesture& gesture) {
    Stage& stage = gesture.stage;
    const EntityId page = gesture.page.id;
    for (const auto& [note, instrument] : stage.hovered_notes) {
        InstrumentContents_notes_destroy_and_deselect(instrument, page, note);
    }
    for (const auto& [change, graph] : stage.hovered_points) {
        ControlChangeGraphContents_changes_destroy_and_deselect(graph, page, change);
    }
    visit_tag_row(gesture.page, stage.hover_tag_row, [&](const TagRowInfo&, auto track) {
        for (const EntityId tag : stage.hovered_tags) {
            track.destroy_and_deselect(tag);
        }
    });
    // Comes last, so that the test meets the page without the erased records, which the hover
    // lists were naming.
    stage_hit_test(stage, gesture.window, gesture.pointer, gesture.stage_rect);
}

void pick_instrument(const Gesture& gesture) {
    const StageGroup* group = find_stage_group(gesture.stage.hover_group);
    if (!group) {
        return;
    }
    // The first other instrument in the group's order wins, even where the edited one has a note
    // there too.
    for (const EntityId instrument : group->instruments) {
        if (instrument != group->editing_instrument && has_note_at(instrument, gesture)) {
            StageGroup_editing_instrument_set_wrapped(group->id, instrument);
            return;
        }
    }
}

void drag_inner_loop(const Gesture& gesture) {
    const TickRange page = full_range_of(gesture.page);
    const int64_t anchor = snapped_song_pos(gesture.stage.press_hover);
    // A drag may go either way: an anchor at 960 with the pointer at 480 gives a loop from 480 to
    // 960.
    Player_inner_loop_start_ticks_set(page.clamp(std::min(anchor, gesture.song_pos)));
    Player_inner_loop_end_ticks_set(page.clamp(std::max(anchor, gesture.song_pos)));
}

void drag_group_edge(const Gesture& gesture) {
    const std::span<StageGroup> groups = model_state().stage_groups;
    const size_t index = index_of_id(model_state().stage_groups, gesture.stage.press_hover.hit_id);
    if (index == groups.size()) {
        return;
    }
    // The notes of the group stay where they are, and its neighbours give way.
    StageGroup& group = groups[index];
    const int64_t lowest = group.y_midi_note_begin;
    const int64_t highest = group.y_midi_note_end;
    const int64_t wanted = pitch_of_row(group, gesture.stage.cursor_row);
    if (gesture.stage.interaction_mode == StageInteractionMode::GroupTopEdge) {
        // The top can't pass below the group's lowest pitch. Raising it from 72 to 75 shifts by 72
        // - 75 = -3, so this group and those before it move up three rows.
        const int64_t top = std::max(std::min(wanted, highest_midi_key), lowest);
        stage_group_set_y_midi_note_end(group, top);
        shift_groups(groups.first(index + 1), saturating_sub(highest, top));
    } else {
        // Lowering the bottom from 48 to 45 moves only the groups after this one, down by three;
        // for the last group that stretch is empty.
        const int64_t bottom = std::min(std::max<int64_t>(wanted, 0), highest);
        stage_group_set_y_midi_note_begin(group, bottom);
        shift_groups(groups.subspan(index + 1), saturating_sub(lowest, bottom));
    }
}

void drag_piano_key(Stage& stage) {
    if (stage.hit_kind != StageHitKind::PianoKey) {
        stage_preview_note_stop(stage);
    } else if (stage.hit_id != stage.preview_group || stage.hit_pitch != stage.preview_pitch) {
        // Starts anew only when the key changes, so moves within one key don't strike it again.
        stage_preview_note_start(stage, stage.hit_id, stage.hit_pitch);
    }
}

void paint_velocity(const Stage& stage) {
    for (const EntityId note : stage.hovered_velocity_notes) {
        Note_velocity_set(note, stage.hover_velocity);
        // Set inside the loop, so a stroke that meets no note leaves the velocity for new notes
        // alone.
        model_state().new_note_velocity = stage.hover_velocity;
    }
}

void press_velocity_handle(const Gesture& gesture) {
    const EntityId instrument = gesture.stage.hit_instrument;
    const EntityId note = gesture.stage.hit_note;
    // Tested before the clearing below, so pressing one of several selected notes keeps them all
    // selected.
    if (InstrumentContents_selected_notes_velocity_edit_contains(instrument, gesture.page.id, note)) {
        return;
    }
    if (!gesture.input.shift) {
        clear_velocity_edit_selection();
    }
    InstrumentContents_selected_notes_velocity_edit_append(instrument, gesture.page.id, note);
}

} // namespace wh
