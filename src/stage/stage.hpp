// The piano roll: the surface on which the editing page is drawn and edited with the mouse.
//
// The Stage holds only what passes: the hover, the gesture in progress, animations. The view is the song's
// PanZoom block, and all that is drawn is read from the song. Everything here runs on the main thread.
//
// World units run along time (x) and down the rows (y). Stage-local pixels count from the top left corner of
// the stage rect: pixels = world * scale + translation. The stage rect itself is in window coordinates.
#pragma once

#include "gui/draw_batch.hpp"
#include "gui/input.hpp"
#include "model/model.hpp"
#include "stage/hover.hpp"
#include "stage/stage_window.hpp"

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/rid.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace wh {

/// As a StageHover it describes the pointer at the last hit test, also after the pointer has left the stage.
struct Stage : StageHover {
    enum class AnimId : int32_t { VelocityOverlay = 1, TempoRow, TimeSignatureRow, PitchGuideRow };

    struct AnimData {
        float progress = 0; ///< 0 to 1
        float speed = 0;    ///< progress per second
    };

    struct HoveredItem {
        EntityId id;
        EntityId owner; ///< a note's instrument or a point's lane

        bool operator==(const HoveredItem&) const = default;
    };

    /// Frozen while a button is held; between gestures it follows the hover.
    StageHover press_hover;

    // All that lies under the pointer, where the hit names only the topmost.
    std::vector<HoveredItem> hovered_notes;
    std::vector<HoveredItem> hovered_points;
    std::vector<EntityId> hovered_tags; ///< of `hover_tag_row`
    std::vector<EntityId> hovered_velocity_notes;

    bool pressing = false; ///< the left or the right button
    /// What the press in progress does, or what the next left press will do.
    StageInteractionMode interaction_mode = StageInteractionMode::None;
    int64_t motion_count = 0; ///< since the press
    int64_t snap_offset = 0;  ///< ticks from the grabbed item to the grid
    /// Where the press was, in stage-local pixels.
    godot::Vector2 press_pointer;
    /// The pointer has gone further from the press than a hand that shakes on a click takes it.
    bool left_press_point = false;
    /// The selection that the origins lists were filled for. A drag rests while the selection differs.
    std::vector<EntityId> dragged_ids;

    /// Where the draw pass paints rows of notes pixel by pixel. Kept, and all zero between uses, so that a
    /// frame neither allocates nor clears it.
    std::vector<uint16_t> note_cells;
    /// Beside each of those cells, the place in the draw of the note that shows there. Read only where a cell
    /// shows a note, so never cleared.
    std::vector<uint32_t> note_cell_orders;

    /// What the last hit test saw. Between gestures the hover is worked out again once any of it has changed
    /// under a pointer that stands still.
    struct HoverBasis {
        godot::Vector2 pointer; ///< stage-local
        godot::Vector2 stage_size;
        float zoom = 0;
        godot::Vector2 translation;
        float playhead_x = 0; ///< stage-local
        uint64_t change_count = 0;

        bool operator==(const HoverBasis&) const = default;
    };
    std::optional<HoverBasis> hover_basis; ///< none before the first hit test
    /// The modifier keys of the last input, with which the hover chooses what a press would do.
    GuiInput held_modifiers;

    bool panning = false;
    godot::Vector2 pan_grab_point;
    godot::Vector2 pan_grab_translation;
    float zoom_target = 0;
    bool zoom_smoothing = false;
    godot::Vector2 zoom_focus;

    // The note that the press in progress created.
    EntityId created_note_group = 0;
    EntityId created_note_instrument = 0;
    EntityId created_note = 0;

    // The length of the next note: in ticks while snap is off, in snap units while it is on.
    int64_t remembered_note_length = 0;
    int64_t remembered_note_length_units = 0;

    // The piano key that sounds, while the group is not 0.
    EntityId preview_group = 0;
    int32_t preview_pitch = 0;
    int32_t preview_channel = 0;

    // The page on which each empty tag row was opened.
    EntityId tempo_row_pin = 0;
    EntityId time_signature_row_pin = 0;
    EntityId pitch_guide_row_pin = 0;

    /// A note of the editing page whose lights still change.
    struct LitNote {
        Note* note;
        bool lights_up; ///< of a selectable instrument
    };

    // Between the steps that walk the whole page, only these notes are faded, and those that the playback
    // starts near the playhead join them. They point into the song, which holds them for as long as the
    // song's change count stays what it was when they were gathered.
    std::vector<LitNote> lit_notes;
    uint64_t lit_notes_change_count = 0;
    bool lights_walked_playing = false; ///< the last step found the song playing

    /// A piano key whose light still changes.
    struct LitKey {
        StageGroup* group;
        uint8_t key;
    };

    // Held like the lit notes; every group's keys are looked at again when a key may have been pressed.
    std::vector<LitKey> lit_keys;
    uint64_t lit_keys_change_count = 0;
    uint64_t lit_keys_key_down_count = 0;

    /// Set by the window while its paste button is dragged over the stage.
    bool drag_paste_preview = false;
    std::map<AnimId, AnimData> anims;
    bool initialised = false;
};

// The frame.

/// The set-up that needs a song. Call it while `initialised` is false.
void stage_init_defaults(Stage& stage);

/// Applies one input record. `pointer` is stage-local. The caller holds a long undo group open from a press
/// to its release, which makes the gesture one undo step.
void stage_handle_input(Stage& stage, StageWindow& window, const GuiInput& input, godot::Vector2 pointer,
                        const godot::Rect2& stage_rect);

/// Takes down what the last tool showed at the pointer, and opens the velocity tool's overlay.
void stage_on_tool_changed(Stage& stage);

/// Works the hover out again where the pointer last was, if the view, the song or the stage has changed since
/// and no button is held. Call it after whatever may have changed them without an input.
void stage_keep_hover_fresh(Stage& stage, const StageWindow& window, const godot::Rect2& stage_rect);

/// Once a frame: smooth zoom, following the playhead, fades and animations. `delta` is in seconds.
void stage_process(Stage& stage, StageWindow& window, double delta);

/// Paints into pooled items under `parent_item`, which clip whatever they hold to the stage rect.
void stage_draw(Stage& stage, const StageWindow& window, const godot::Rect2& stage_rect, DrawBatch& batch,
                const godot::RID& parent_item);

godot::Control::CursorShape stage_get_cursor_shape(const Stage& stage);

/// The colour of the notes of a group's member, while all instruments are selectable.
godot::Color stage_member_color(size_t index, size_t member_count);

// The view. None of these writes a zoom or a translation that is not finite.

/// Pixels per world unit.
float stage_view_scale();

/// The editing page with all groups and lanes, in world units; empty without an editing page.
godot::Rect2 stage_get_content_rect();

void stage_zoom_to_fit(const godot::Rect2& stage_rect);
/// The same for a song that has just been made or loaded, whose view is part of it: written in place, it is
/// no change that the user would have to save.
void stage_frame_new_song(const godot::Rect2& stage_rect);

/// Pans sideways, when the song position lies outside the stage, to where a fitted view starts its page.
void stage_bring_into_view(int64_t song_pos, godot::Vector2 stage_size);

/// Keeps the centre of the view, and zooms by the change of the smaller side.
void stage_on_viewport_resized(godot::Vector2 new_size);
/// The same for a song that has just been loaded with the view of a window of another size: written in
/// place, as part of the load.
void stage_fit_loaded_view(godot::Vector2 new_size);

/// Pans just so far that the content reaches the centre of the view.
void stage_clamp_current_pan();

// Commands.

/// Transposes the selected notes and sounds the first of them.
void stage_transpose_selection(int64_t semitones);

void stage_paste_at_cursor(const Stage& stage);

/// Makes the next note one beat long, or one snap unit while snap is on.
void stage_reset_note_length(Stage& stage);

/// Starts the animation, or starts it again.
void stage_anim_start(Stage& stage, Stage::AnimId id);

// The tag rows.

/// Whether the editing page has changes of the row's kind. Such a row is always shown.
bool stage_tag_row_has_changes(TagRow row);

/// Also forgets that the row was opened, if that was on another page.
bool stage_tag_row_shown(Stage& stage, TagRow row);

/// Opens the empty row on the editing page, with its animation.
void stage_tag_row_open(Stage& stage, TagRow row);

void stage_tag_row_close(Stage& stage, TagRow row);

} // namespace wh
