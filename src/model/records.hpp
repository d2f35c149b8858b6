// The records that a song is made of, and the one structure that holds them all.
//
// Anyone may read them in place: the main thread freely, other threads under a `ReadLock`. Changes go through
// the accessors, except for the fields marked "in place". Every field that can change is `Relaxed`, because
// single fields are written without the lock. Records own their lists and refer to each other by id.
//
// Positions and lengths are in ticks from the page's tick 0; the intro lies before it.
// In each record the fields that `create_construct` fills come first, in the order of its arguments.
#pragma once

#include "model/commands.hpp"
#include "model/contents_table.hpp"
#include "model/model_list.hpp"
#include "model/relaxed.hpp"
#include "model/types.hpp"

#include <array>

namespace wh {

constexpr int64_t midi_key_count = 128;

/// The highest velocity, volume, pan or controller value.
constexpr int32_t highest_midi_value = 127;

/// The synthesizer has channels 0 to this one.
constexpr uint64_t last_midi_channel = 127;

/// A group starts at most this many rows above or below row 0, which is as far as a song file places one.
constexpr int64_t farthest_group_row = 1'000'000;

/// The `controller` of a lane that drives the pitch wheel.
constexpr uint64_t pitch_wheel_controller = ~uint64_t{0};

using IdList = ModelList<EntityId>;

/// Runs parallel to a selection: entry i is a value that the i-th selected element had when a drag began.
using OriginList = ModelList<int64_t>;

struct Note {
    EntityId id = 0;
    Relaxed<int64_t> song_pos;
    Relaxed<int64_t> pitch;
    Relaxed<int64_t> length;
    Relaxed<int64_t> velocity;
    Relaxed<bool> started_playing; ///< In place: set by the playback thread, cleared by the stage.
    Relaxed<bool> playing;         ///< In place, by the playback thread.
    Relaxed<float> play_fade;      ///< In place, by the stage.
    Relaxed<float> grow_fade;      ///< In place, by the stage.
};

struct ControlChange {
    EntityId id = 0;
    Relaxed<int64_t> song_pos;
    Relaxed<int64_t> value;
    Relaxed<float> play_fade; ///< In place, by the stage.
};

/// A controller lane of an instrument.
struct ControlChangeGraph {
    EntityId id = 0;
    Relaxed<uint64_t> controller;
};

struct TempoChange {
    EntityId id = 0;
    Relaxed<int64_t> song_pos;
    Relaxed<float> bpm;
};

struct TimeSignatureChange {
    EntityId id = 0;
    Relaxed<int64_t> song_pos;
    Relaxed<int64_t> num;
    Relaxed<int64_t> denom;
};

struct PitchGuideChange {
    EntityId id = 0;
    Relaxed<int64_t> song_pos;
    Relaxed<int64_t> pitch_guide; ///< Packed as editing/pitch_guide.hpp describes.
};

struct Instrument {
    EntityId id = 0;
    Relaxed<uint64_t> midi_channel;
    Relaxed<uint64_t> soundfont_bank;
    Relaxed<uint64_t> soundfont_program;
    Relaxed<int64_t> volume; ///< Sent as MIDI controller 7.
    Relaxed<int64_t> pan;    ///< Sent as MIDI controller 10.
    ModelList<ControlChangeGraph> control_change_graphs;
    Relaxed<bool> solo;
    Relaxed<bool> mute;
    Relaxed<Vec2> display_meter;   ///< Left and right, in decibels. In place, by the window.
    Relaxed<bool> display_clipped; ///< In place, by the window.
    Relaxed<float> delay_send;
};

/// Its three kinds of change are sorted by `song_pos`. Each has a selection, the part of the selection that a
/// box being dragged leaves selected, and the positions that the selection is being dragged from.
struct Page {
    EntityId id = 0;
    Relaxed<int64_t> length;
    Relaxed<int64_t> intro_length;
    Relaxed<int64_t> outro_length;
    Relaxed<bool> archived;
    Text name; ///< Changes under the writer side, like a list.

    ModelList<TempoChange> tempo_changes;
    IdList selected_tempo_changes;
    IdList selected_tempo_changes_keep_when_box_selecting;
    OriginList selected_tempo_changes_origins;

    ModelList<TimeSignatureChange> time_signature_changes;
    IdList selected_time_signature_changes;
    IdList selected_time_signature_changes_keep_when_box_selecting;
    OriginList selected_time_signature_changes_origins;

    ModelList<PitchGuideChange> pitch_guide_changes;
    IdList selected_pitch_guide_changes;
    IdList selected_pitch_guide_changes_keep_when_box_selecting;
    OriginList selected_pitch_guide_changes_origins;
};

struct PageArrangeEntry {
    EntityId id = 0;
    EntityId page = 0;
    Relaxed<bool> skip;
};

/// What one instrument has on one page.
struct InstrumentContents {
    EntityId instrument_id = 0;
    EntityId page_id = 0;
    ModelList<Note> notes;           ///< Sorted by `song_pos`.
    ModelList<Note> recording_notes; ///< The take in progress, in order of arrival.

    IdList selected_notes;
    IdList selected_notes_keep_when_box_selecting;
    OriginList selected_notes_origins;
    OriginList selected_notes_origins_pitch;
    OriginList selected_notes_origins_length;

    IdList selected_notes_velocity_edit;
    IdList selected_notes_velocity_edit_keep_when_box_selecting;
    OriginList selected_notes_velocity_edit_origins;
};

/// What one controller lane has on one page.
struct ControlChangeGraphContents {
    EntityId control_change_graph_id = 0;
    EntityId page_id = 0;
    ModelList<ControlChange> changes; ///< Sorted by `song_pos`.

    IdList selected_changes;
    IdList selected_changes_keep_when_box_selecting;
    OriginList selected_changes_origins;
    OriginList selected_changes_origins_value;
};

// A song has a row for each instrument or lane on each page: these tables of large rows can grow long.
template <>
inline constexpr bool held_by_pointer<InstrumentContents> = true;
template <>
inline constexpr bool held_by_pointer<ControlChangeGraphContents> = true;

using InstrumentContentsTable = ContentsTable<InstrumentContents, &InstrumentContents::instrument_id>;
using ControlChangeGraphContentsTable =
    ContentsTable<ControlChangeGraphContents, &ControlChangeGraphContents::control_change_graph_id>;

/// A band of the piano roll, which shows a range of keys for some instruments.
struct StageGroup {
    EntityId id = 0;
    Relaxed<EntityId> editing_instrument;
    Relaxed<int64_t> y_pos; ///< In key rows.
    Relaxed<int64_t> y_midi_note_begin;
    Relaxed<int64_t> y_midi_note_end;
    IdList instruments;
    std::array<Relaxed<uint8_t>, midi_key_count> key_down{}; ///< In place, by MIDI output on either thread.
    /// In place, by the stage. Atomic only as the autosave's copy of the song reads it on another thread.
    std::array<Relaxed<float>, midi_key_count> key_level{};
};

/// The notes copied from one instrument.
struct NotesOfInstrument {
    EntityId id = 0;
    Relaxed<EntityId> instrument;
    ModelList<Note> notes;
};

/// The changes copied from one controller lane.
struct ChangesOfGraph {
    EntityId id = 0;
    Relaxed<EntityId> control_change_graph;
    ModelList<ControlChange> changes;
};

/// The clipboard. Its records have ids of their own.
struct SelectionCopy {
    ModelList<NotesOfInstrument> notes_of_instruments;
    ModelList<ChangesOfGraph> changes_of_graphs;
    ModelList<TempoChange> tempo_changes;
    ModelList<TimeSignatureChange> time_signature_changes;
    ModelList<PitchGuideChange> pitch_guide_changes;
};

/// The transport.
struct Player {
    Relaxed<EntityId> playing_arrange_entry; ///< In place, by the player on either thread.
    Relaxed<int64_t> playing_archived_page;  ///< A page's id, if no entry plays. In place, by the player.
    Relaxed<int64_t> playhead_start_ticks;
    Relaxed<bool> loop;
    Relaxed<int64_t> inner_loop_start_ticks;
    Relaxed<int64_t> inner_loop_end_ticks;
    Relaxed<bool> playing;
    Relaxed<int64_t> midi_input_channel;
    Relaxed<bool> arm_record;
    Relaxed<bool> metronome;
    Relaxed<bool> count_in;
    Relaxed<bool> quantize;
    Relaxed<bool> solo_page;
    /// In place: set by the playback thread, cleared by the audio thread.
    Relaxed<bool> signal_play_metronome;
    Relaxed<EntityId> return_to_arrange_entry_after_playing;    ///< In place, by the player.
    Relaxed<int64_t> return_playhead_to_song_pos_after_playing; ///< In place, by the player.
};

/// The stage's scale, in world units, and the snap grid.
struct Grid {
    Relaxed<float> cell_world_height;
    Relaxed<float> beat_world_width;
    Relaxed<bool> snap_on;
    Relaxed<int64_t> snap_denom; ///< A note value: 16 is a sixteenth.
    Relaxed<bool> triplet_on;
    Relaxed<bool> swing_on;
    Relaxed<int64_t> swing_for_denom;
    Relaxed<float> swing_amount;
    Relaxed<float> swing_amount_previously_adjusted_notes; ///< The swing that the notes were last moved to.
};

struct DelayUnit {
    Relaxed<bool> ui_active;
    Relaxed<float> amount;
    Relaxed<float> feedback;
    Relaxed<float> time;           ///< In seconds.
    Relaxed<int64_t> playback_pos; ///< The frame of the delay line to read. In place, by the audio thread.
    Relaxed<int64_t> append_pos;   ///< The frame of the delay line to write. In place, by the audio thread.
};

struct SynthState {
    Relaxed<float> master_volume;
    DelayUnit delay_unit;
    Relaxed<Vec2> display_meter;   ///< Left and right, in decibels. In place, by the window.
    Relaxed<bool> display_clipped; ///< In place, by the window.
};

/// The stage's view.
struct PanZoom {
    Relaxed<bool> view_follow;
    Relaxed<Vec2> window_size;
    Relaxed<float> zoom;
    Relaxed<Vec2> view_matrix_translation;
};

/// The song and the editor state that goes with it.
struct ModelState {
    Player player;
    Grid grid;
    SynthState synth;
    PanZoom pan_zoom;
    SelectionCopy selection_copy;

    ModelList<Instrument> instruments;
    ModelList<PageArrangeEntry> page_arrangement; ///< The play order. A page may stand in it many times.
    Relaxed<EntityId> viewing_page_entry;         ///< At most one of this and the next is not 0.
    Relaxed<EntityId> viewing_archived_page;
    Relaxed<EntityId> editing_page;
    ModelList<StageGroup> stage_groups;
    ModelList<Page> pages;
    InstrumentContentsTable instrument_contents;                   ///< One per instrument and page.
    ControlChangeGraphContentsTable control_change_graph_contents; ///< One per lane and page.

    Text current_song_path; ///< Changes under the writer side, like a list; so does the next.
    Text soundfont_path;
    Relaxed<int64_t> ticks_per_beat;
    Relaxed<float> global_bpm; ///< The global values hold until a page's first change of their kind.
    Relaxed<int64_t> global_time_signature_num;
    Relaxed<int64_t> global_time_signature_denom;
    Relaxed<int64_t> global_pitch_guide;
    /// Every audible instrument can be edited, not only each group's editing one.
    Relaxed<bool> all_selectable;
    Relaxed<WH_MouseToolType> mouse_tool;
    Relaxed<bool> pitch_guide_editor_active;
    Relaxed<bool> pitch_guide_editor_new_on_write;
    Relaxed<bool> debug_undo_window_open;
    Relaxed<bool> debug_command_window_open;
    Relaxed<int64_t> new_note_velocity;
};

/// The one song. Before `init` and after `deinit` it is empty.
ModelState& model_state();

/// The low 32 bits of the next count of `EditContext::id_gen`, sign-extended. Main thread.
EntityId new_entity_id();

/// A record with a fresh id and every other field zero, for a reader that fills the lists itself.
template <class Record>
Record new_record() {
    return Record{new_entity_id()};
}

} // namespace wh
