/*
 * Routes input records for the stage into edits, zooming and panning. Between gestures, the stage
 * is hit-tested under the pointer, a mode is chosen from what was hit, the tool and the modifiers,
 * and that hover is copied into `press_hover`. A left press runs the mode's press step; while the
 * press lasts, mode and `press_hover` stay put and each motion refreshes only the live hover, so
 * drag steps can compare the two. Ending the press commits the gesture, after which the pointer is
 * aimed afresh.
 */
#include "editing/editing.hpp"
#include "stage/geometry.hpp"
#include "stage/gesture.hpp"
#include "stage/hit_test.hpp"
#include "stage/preview.hpp"
#include "stage/view.hpp"

using namespace godot;

namespace wh {
namespace {

using Mode = StageInteractionMode;

constexpr float zoom_levels_per_magnification = 5;
constexpr float pixels_per_pan_unit = 20;
/// How far a hand that shakes on a click moves the pointer, in pixels.
constexpr float click_shake_radius = 5;

void move_playhead(const Gesture& gesture) {
    Player_playhead_start_ticks_set(full_range_of(gesture.page).clamp(gesture.song_pos));
}

// Never negative: an end before the start gives 0, and the subtraction saturates instead of
// overflowing.
int64_t length_between(int64_t start, int64_t end) {
    return std::max<int64_t>(saturating_sub(end, start), 0);
}

void press_step(const Gesture& gesture) {
    switch (gesture.stage.interaction_mode) {
    case Mode::None:
        if (!gesture.input.shift) {
            clear_selection();
        }
        return;
    case Mode::Create:
        return press_create(gesture);
    case Mode::Erase:
        clear_selection();
        return erase_hovered(gesture);
    case Mode::MovePlayhead:
        return move_playhead(gesture);
    case Mode::Select:
        return press_select(gesture);
    case Mode::VelocityPaint:
        clear_velocity_edit_selection();
        return paint_velocity(gesture.stage);
    case Mode::VelocityHandle:
        return press_velocity_handle(gesture);
    case Mode::PianoKey:
        return stage_preview_note_start(gesture.stage, gesture.stage.hit_id, gesture.stage.hit_pitch);
    case Mode::InnerLoop:
        // Start and end both go to the pressed position, so the loop begins with no length and the
        // drag that follows shapes it.
        Player_inner_loop_start_ticks_set(gesture.song_pos);
        return Player_inner_loop_end_ticks_set(gesture.song_pos);
    case Mode::PickInstrument:
        return pick_instrument(gesture);
    case Mode::PageSplit:
        return split_page(gesture.page.id, gesture.song_pos);
    // The length, group edge and box modes land here: they act on motion alone, so a click without
    // motion edits nothing through them.
    default:
        return;
    }
}

void drag_step(const Gesture& gesture) {
    const Page& page = gesture.page;
    switch (gesture.stage.interaction_mode) {
    case Mode::Create:
        return drag_create(gesture);
    case Mode::Erase:
        return erase_hovered(gesture);
    case Mode::MovePlayhead:
        return move_playhead(gesture);
    case Mode::IntroLength:
        // The intro lies before tick 0, so the pointer is the start here: at -480 the length is
        // 480, and at 100 it is 0.
        return Page_intro_length_set(page.id, length_between(gesture.song_pos, 0));
    case Mode::OutroLength:
        // With a page length of 1920 and the pointer at 2400, the outro becomes 480 long.
        return Page_outro_length_set(page.id, length_between(page.length, gesture.song_pos));
    case Mode::PageLength:
        return Page_length_set(page.id, length_between(0, gesture.song_pos));
    case Mode::GroupTopEdge:
    case Mode::GroupBottomEdge:
        return drag_group_edge(gesture);
    case Mode::Select:
        return drag_selection(gesture);
    case Mode::VelocityPaint:
        return paint_velocity(gesture.stage);
    case Mode::VelocityHandle:
        return drag_velocity_handles(gesture);
    case Mode::PianoKey:
        return drag_piano_key(gesture.stage);
    case Mode::BoxSelect:
        return drag_box_selection(gesture);
    case Mode::InnerLoop:
        return drag_inner_loop(gesture);
    // Modes that finish their work on the press, such as PickInstrument and PageSplit, ignore the
    // motions that follow.
    default:
        return;
    }
}

/// Makes the member `steps` places from the group's editing instrument the editing one, going round.
void cycle_editing_instrument(EntityId group_id, int64_t steps) {
    const StageGroup* group = find_stage_group(group_id);
    // An empty member list has to stop here, since the index below is taken modulo its size.
    if (!group || group->instruments.empty()) {
        return;
    }
    const IdList& members = group->instruments;
    const int64_t index = std::ranges::find(members, group->editing_instrument.get()) - members.begin();
    // With three members, one step back from index 0 gives floor_mod(-1, 3) = 2. If the editing
    // instrument is not among the members, `index` equals the size, so a step back reaches the
    // last member.
    const auto next = static_cast<size_t>(floor_mod(index + steps, std::ssize(members)));
    StageGroup_editing_instrument_set_wrapped(group_id, members[next]);
}

/// Finds what lies under the pointer and what a press there would do.
void aim_at(Stage& stage, const StageWindow& window, Vector2 pointer, const Rect2& stage_rect,
            const GuiInput& modifiers) {
    stage_hit_test(stage, window, pointer, stage_rect);
    stage.interaction_mode = stage_interaction_mode(stage, modifiers);
    // Keeps only the hover part of the stage. It has to follow the hit test, or it would hold the
    // previous target.
    stage.press_hover = stage;
}

/// One input record on its way into the stage.
struct InputHandler {
    Stage& stage;
    StageWindow& window;
    const GuiInput& input;
    Vector2 pointer;
    Rect2 stage_rect;

    void hit_test() const { stage_hit_test(stage, window, pointer, stage_rect); }

    void update_mode() const {
        stage.interaction_mode = stage_interaction_mode(stage, input);
        stage.press_hover = stage;
    }

    /// Between gestures: finds what a press would take and do.
    void aim() const { aim_at(stage, window, pointer, stage_rect, input); }

    // Looks the page up anew for every step and does nothing if there is none to edit. The snapped
    // position comes from the stage's current hover, so the hit test must run first.
    void run(void (*step)(const Gesture&)) const {
        if (Page* page = try_find<Page>(model_state().editing_page)) {
            step({stage, window, input, pointer, stage_rect, *page, snapped_song_pos(stage)});
        }
    }

    void begin_press() const {
        stage.pressing = true;
        // Drag steps take a count of 0 to mean the first motion of the gesture, when they record
        // the values they start from.
        stage.motion_count = 0;
        stage.press_pointer = pointer;
        stage.left_press_point = false;
        stage.press_hover = stage;
    }

    void end_press() const {
        // Clears the flag before committing, so a second call for the same press commits nothing.
        if (std::exchange(stage.pressing, false)) {
            commit();
        }
    }

    void motion() const {
        stage.zoom_focus = pointer;
        if (stage.pressing) {
            // Once set, this stays set until the next press, even if the pointer returns. Squares
            // are compared: a move of (3, 4) gives 25, which is not beyond the radius.
            stage.left_press_point |=
                pointer.distance_squared_to(stage.press_pointer) > click_shake_radius * click_shake_radius;
            hit_test();
            run(drag_step);
            // Counted after the step, so that the first drag step still sees 0.
            ++stage.motion_count;
            return;
        }
        // The hover is of the view that the pan leaves.
        if (stage.panning) {
            // Measured from where the pan was grabbed, not from the last motion, so rounding or
            // clamping does not build up.
            stage_clamp_pan(stage.pan_grab_translation + pointer - stage.pan_grab_point);
        }
        aim();
    }

    void press() const {
        // The view, the tool or the song may have changed under a pointer that stood still.
        if (!stage.pressing) {
            aim();
        }
        if (input.button == MOUSE_BUTTON_LEFT) {
            begin_press();
            run(press_step);
        } else if (input.button == MOUSE_BUTTON_RIGHT) {
            // Commits a left-button gesture still in progress before the box selection takes over
            // the mode and the press state.
            end_press();
            stage.interaction_mode = Mode::BoxSelect;
            begin_press();
            begin_box_selection(input.shift);
        } else if (input.button == MOUSE_BUTTON_MIDDLE) {
            stage.panning = true;
            stage.pan_grab_point = pointer;
            stage.pan_grab_translation = StageView::current().translation;
        } else if (input.is_wheel()) {
            wheel(input.button == MOUSE_BUTTON_WHEEL_UP);
        }
    }

    void wheel(bool up) const {
        // With ctrl held the wheel never zooms: it cycles instruments over the note rows and does
        // nothing elsewhere.
        if (!input.ctrl) {
            stage_zoom_by(stage, up ? input.factor : -input.factor);
        } else if (stage.hover_area == StageArea::NoteRows) {
            cycle_editing_instrument(stage.hover_group, up ? -1 : 1);
        }
    }

    void release() const {
        if (input.button == MOUSE_BUTTON_MIDDLE) {
            stage.panning = false;
        }
        if (input.button != MOUSE_BUTTON_LEFT && input.button != MOUSE_BUTTON_RIGHT) {
            return;
        }
        // Must come before the aim below, which replaces the mode and `press_hover` that the
        // gesture relied on.
        end_press();
        if (input.button == MOUSE_BUTTON_LEFT) {
            stage.created_note = 0;
            stage.created_note_instrument = 0;
            stage_preview_note_stop(stage);
            stage_clamp_current_pan();
        }
        aim();
    }

    void touchpad_gesture() const {
        end_press();
        const StageView view = StageView::current();
        if (input.type == GuiInputType::Pan) {
            stage_clamp_pan(view.translation - input.pan_delta * pixels_per_pan_unit);
        } else {
            // A magnify factor of 1 leaves the zoom as it is; 1.2 adds one level and 0.8 takes one
            // away.
            const float level = view.zoom - (1 - input.magnify) * zoom_levels_per_magnification;
            stage_zoom_at(stage, window, level, pointer);
        }
        aim();
    }

    void key() const {
        // A gesture keeps the mode it began with, whatever modifiers change on the way. Otherwise
        // the hover still stands, so only the mode is worked out again.
        if (!stage.pressing) {
            update_mode();
        }
    }
};

} // namespace

void stage_handle_input(Stage& stage, StageWindow& window, const GuiInput& input, Vector2 pointer,
                        const Rect2& stage_rect) {
    // Kept for `stage_keep_hover_fresh`, which has no input record of its own to read modifiers
    // from.
    stage.held_modifiers = {.ctrl = input.ctrl, .shift = input.shift, .alt = input.alt};
    const InputHandler handler{stage, window, input, pointer, stage_rect};
    switch (input.type) {
    case GuiInputType::Motion:
        return handler.motion();
    case GuiInputType::Press:
        return handler.press();
    case GuiInputType::Release:
        return handler.release();
    case GuiInputType::Pan:
    case GuiInputType::Magnify:
        return handler.touchpad_gesture();
    case GuiInputType::KeyPress:
    case GuiInputType::KeyRelease:
        return handler.key();
    case GuiInputType::None:
        return;
    }
}

// Aims again at the last pointer position when the view has changed beneath it. An unchanged basis
// skips the hit test, and a press in progress is left alone.
void stage_keep_hover_fresh(Stage& stage, const StageWindow& window, const Rect2& stage_rect) {
    if (stage.pressing || !stage.hover_basis) {
        return;
    }
    const Vector2 pointer = stage.hover_basis->pointer;
    if (stage.hover_basis != stage_hover_basis(StageView::current(), pointer, stage_rect)) {
        aim_at(stage, window, pointer, stage_rect, stage.held_modifiers);
    }
}

void stage_on_tool_changed(Stage& stage) {
    // Until the pointer moves again: it has most likely gone to the toolbar.
    if (!stage.pressing) {
        stage.interaction_mode = Mode::None;
        // Cleared before the copy below, so that `press_hover` does not keep the old target.
        stage_clear_hover(stage);
        stage.press_hover = stage;
    }
    if (model_state().mouse_tool == WH_MouseToolType_EditVelocity) {
        stage_anim_start(stage, Stage::AnimId::VelocityOverlay);
    }
}

} // namespace wh
