// From the engine's events to the toolkit and the stage, and the rule that one gesture is one undo step.
#include "editing/editing.hpp"
#include "playback/midi_out_player.hpp"
#include "window/my_gui.hpp"

#include <godot_cpp/classes/input_event_gesture.hpp>
#include <godot_cpp/classes/input_event_key.hpp>
#include <godot_cpp/classes/input_event_magnify_gesture.hpp>
#include <godot_cpp/classes/input_event_midi.hpp>
#include <godot_cpp/classes/input_event_mouse.hpp>
#include <godot_cpp/classes/input_event_mouse_button.hpp>
#include <godot_cpp/classes/input_event_mouse_motion.hpp>
#include <godot_cpp/classes/input_event_pan_gesture.hpp>
#include <godot_cpp/classes/input_event_with_modifiers.hpp>
#include <godot_cpp/classes/viewport.hpp>

#include <bit>
#include <utility>

using namespace godot;

namespace wh {
namespace {

/// An event settles within a few builds. Should one not, the next frame goes on with it.
constexpr int most_builds_per_event = 16;

/// 0 for the wheel's steps, which are no gesture, and for what is no button.
uint32_t gesture_bit(const GuiInput& input) {
    const bool is_button = input.button >= MOUSE_BUTTON_LEFT && input.button <= MOUSE_BUTTON_XBUTTON2;
    return is_button && !input.is_wheel() ? 1u << (input.button - MOUSE_BUTTON_LEFT) : 0;
}

GuiInput modifiers_of(const Ref<InputEvent>& event) {
    const auto* with = Object::cast_to<InputEventWithModifiers>(event.ptr());
    if (!with) {
        return {};
    }
    return {
        .ctrl = with->is_ctrl_pressed(), .shift = with->is_shift_pressed(), .alt = with->is_alt_pressed()};
}

/// The input for a motion or a touchpad gesture; of no type for any other event.
GuiInput movement_of(const Ref<InputEvent>& event) {
    GuiInput input = modifiers_of(event);
    if (const auto* motion = Object::cast_to<InputEventMouseMotion>(event.ptr())) {
        input.type = GuiInputType::Motion;
        input.relative = motion->get_relative();
    } else if (const auto* pan = Object::cast_to<InputEventPanGesture>(event.ptr())) {
        input.type = GuiInputType::Pan;
        input.pan_delta = pan->get_delta();
    } else if (const auto* magnify = Object::cast_to<InputEventMagnifyGesture>(event.ptr())) {
        input.type = GuiInputType::Magnify;
        input.magnify = magnify->get_factor();
    }
    return input;
}

/// Where a pointer event happened, in the window's pixels. The engine's own pointer may already be further
/// on: a quick stroke can arrive in one frame, after the pointer has reached its end.
Vector2 pointer_of(const Ref<InputEvent>& event, Vector2 otherwise) {
    if (const auto* mouse = Object::cast_to<InputEventMouse>(event.ptr())) {
        return mouse->get_position();
    }
    if (const auto* gesture = Object::cast_to<InputEventGesture>(event.ptr())) {
        return gesture->get_position();
    }
    return otherwise;
}

/// A modifier key's own event may still show the modifiers as they were before it.
GuiInput modifiers_after(const Ref<InputEventKey>& key) {
    const bool pressed = key->is_pressed();
    const Key code = key->get_keycode();
    return {.type = pressed ? GuiInputType::KeyPress : GuiInputType::KeyRelease,
            .ctrl = code == KEY_CTRL ? pressed : key->is_ctrl_pressed(),
            .shift = code == KEY_SHIFT ? pressed : key->is_shift_pressed(),
            .alt = code == KEY_ALT ? pressed : key->is_alt_pressed()};
}

/// False for a note that has left the keyboard. Other messages use the pitch for other things, and keep it.
bool transpose_note(InputEventMIDI& event, int64_t semitones) {
    if (event.get_message() != MIDI_MESSAGE_NOTE_ON && event.get_message() != MIDI_MESSAGE_NOTE_OFF) {
        return true;
    }
    const int64_t pitch = saturating_add(event.get_pitch(), semitones);
    event.set_pitch(saturating_cast<int32_t>(pitch));
    return pitch >= 0 && pitch < midi_key_count;
}

} // namespace

void MyGui::_input(const Ref<InputEvent>& event) {
    const Ref<InputEventMIDI> midi = event;
    // The render holds the synthesizer, which would sound every note at once when it is done.
    if (window_pointer != this || midi.is_null() || render.is_running()) {
        return;
    }
    const int64_t semitones = user_settings ? user_settings->get("midi_in_transpose") : Variant();
    if (transpose_note(*midi.ptr(), semitones)) {
        midi_out_player->process_midi_event(midi);
    }
}

void MyGui::_unhandled_input(const Ref<InputEvent>& event) {
    const Ref<InputEventKey> key = event;
    if (window_pointer != this || key.is_null() || render.is_running()) {
        return;
    }
    if (key->get_key_label() == KEY_ESCAPE) {
        gui_close_context_menu(gui_context);
    }
    if (stage_node) {
        const GuiInput input = modifiers_after(key);
        send_to_stage(input);
        run_gui_frame_for(input);
    }
}

void MyGui::_gui_input(const Ref<InputEvent>& event) {
    if (window_pointer != this || model_state().ticks_per_beat == 0) {
        return;
    }
    end_interrupted_gesture();
    gui_context.mouse = pointer_of(event, get_local_mouse_position());
    if (const auto* key = Object::cast_to<InputEventKey>(event.ptr()); key && render.is_running()) {
        take_render_key(*key);
    } else if (const auto* button = Object::cast_to<InputEventMouseButton>(event.ptr())) {
        on_mouse_button(*button, modifiers_of(event));
    } else if (const GuiInput movement = movement_of(event); movement.type != GuiInputType::None) {
        run_gui_frame_for(movement);
    } else if (user_settings && Object::cast_to<InputEventKey>(event.ptr())) {
        user_settings->call("process_key_event", event, editor_keymap);
    }
}

/// The root window sees every press before its controls do. One that the window does not get afterwards was
/// outside it.
void MyGui::_on_window_input(const Ref<InputEvent>& event) {
    const auto* button = Object::cast_to<InputEventMouseButton>(event.ptr());
    if (button && button->is_pressed() && button->get_button_index() == MOUSE_BUTTON_LEFT) {
        click_outside_pending = true;
    }
    // A key that follows the closing of a text entry within one frame would be lost.
    if (Object::cast_to<InputEventKey>(event.ptr())) {
        take_spare_focus();
    }
}

/// While a render runs, Escape cancels it and every other key does nothing, not even a menu's shortcut.
void MyGui::take_render_key(const InputEventKey& key) {
    if (key.is_pressed() && key.get_keycode() == KEY_ESCAPE) {
        render.cancel();
        gui_context.rebuild = true;
    }
    accept_event();
}

void MyGui::take_spare_focus() {
    const Control* owner = get_viewport()->gui_get_focus_owner();
    if (!owner || owner->is_queued_for_deletion()) {
        grab_focus();
    }
}

void MyGui::on_mouse_button(const InputEventMouseButton& event, GuiInput input) {
    input.button = event.get_button_index();
    input.factor = event.get_factor();
    if (!event.is_pressed()) {
        input.type = GuiInputType::Release;
        release_button(input);
        return;
    }
    input.type = GuiInputType::Press;
    input.double_click = event.is_double_click();
    if (const uint32_t bit = gesture_bit(input)) {
        const auto down = static_cast<uint32_t>(static_cast<int64_t>(event.get_button_mask()));
        release_lost_buttons(bit | ~down);
    }
    press_button(input);
}

void MyGui::press_button(const GuiInput& input) {
    while (!temp_line_edits.empty()) {
        close_temp_line_edit(temp_line_edits.begin()->first);
    }
    click_outside_pending = false;
    if (held_buttons == 0 && gesture_bit(input) != 0) {
        long_undo_group_begin();
    }
    held_buttons |= gesture_bit(input);
    run_gui_frame_for(input);
}

void MyGui::release_button(const GuiInput& input) {
    const bool was_held = (held_buttons & gesture_bit(input)) != 0;
    held_buttons &= ~gesture_bit(input);
    run_gui_frame_for(input);
    if (!was_held) {
        return;
    }
    commit();
    // The group has gone with the history if the song was replaced meanwhile.
    if (held_buttons == 0 && undo_group_is_open()) {
        long_undo_group_end();
    }
}

/// Makes up the release of those of `buttons` that the window still takes for held.
void MyGui::release_lost_buttons(uint32_t buttons) {
    while (const uint32_t lost = held_buttons & buttons) {
        const auto button = static_cast<MouseButton>(MOUSE_BUTTON_LEFT + std::countr_zero(lost));
        release_button({.type = GuiInputType::Release, .button = button});
    }
}

/// The interruption can come in the middle of a build, so it is dealt with at the next chance outside one.
void MyGui::end_interrupted_gesture() {
    if (!gui_context.in_frame && std::exchange(gesture_interrupted, false)) {
        release_lost_buttons(held_buttons);
    }
}

void MyGui::run_gui_frame_for(const GuiInput& input) {
    gui_context.input = input;
    run_gui_frame();
}

void MyGui::run_gui_frame() {
    queue_redraw();
    const GuiInput input = gui_context.input;
    build_gui();
    // The toolkit does not hold nodes with the middle button, yet a pan has to follow the pointer off the
    // stage and end wherever the pointer is.
    const bool engaged = gui_node_is_engaged(gui_context, stage_node) || stage.panning ||
                         input.is_release(MOUSE_BUTTON_MIDDLE);
    for (int builds = 1; gui_context.rebuild && builds < most_builds_per_event; ++builds) {
        build_gui();
    }
    if (!stage_node) {
        return;
    }
    keep_view_in_step();

    const bool previews_paste = drag_paste_over_stage && input.type == GuiInputType::Motion;
    const bool scrolls_a_list = input.is_wheel() && gui_context.hovered_scrollable;
    if ((engaged || previews_paste) && !scrolls_a_list) {
        drag_paste_over_stage = false;
        send_to_stage(input);
        cursor_shape = stage_get_cursor_shape(stage);
    }
    // What the build did to the song or the view, it did under a pointer that may not have moved.
    stage_keep_hover_fresh(stage, *this, stage_node->rect);
}

void MyGui::keep_view_in_step() {
    if (!stage.initialised) {
        stage_init_defaults(stage);
    }
    const Vec2 size{stage_size.x, stage_size.y};
    const Vec2 known_size = model_state().pan_zoom.window_size;
    // A song just made or loaded without a view. What it gets here is part of it, and no change to save.
    const bool is_new_song = known_size == Vec2{};
    // Fitting the view of a song that was saved in a window of another size is part of opening it, too.
    const bool is_loaded_song = std::exchange(song_view_is_loaded, false);
    if (is_new_song) {
        model_state().pan_zoom.window_size = size;
        // The first song is made before the window hears of edits. Unframed, it begins behind the piano keys.
        pending_ideal_camera |= PanZoom_view_matrix_translation_get() == Vec2{};
    } else if (known_size != size) {
        is_loaded_song ? stage_fit_loaded_view(stage_size) : stage_on_viewport_resized(stage_size);
    }
    if (std::exchange(pending_ideal_camera, false)) {
        is_new_song ? stage_frame_new_song(stage_node->rect) : stage_zoom_to_fit(stage_node->rect);
    }
}

void MyGui::send_to_stage(const GuiInput& input) {
    const Rect2 rect = stage_node->rect;
    const bool was_erasing = stage_is_erasing();
    stage_handle_input(stage, *this, input, gui_context.mouse - rect.position, rect);
    // The toolbar shows it, and was built before the stage had the input.
    gui_context.rebuild |= stage_is_erasing() != was_erasing;
}

} // namespace wh
