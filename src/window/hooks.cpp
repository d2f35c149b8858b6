/*
 * Passes calls from other layers on to the window's MyGui object. The free functions reach it
 * through the global window_pointer and do nothing to the window while that is null, except that a
 * message can go to a starting window. The handler for applied edits does little work itself: it
 * mostly sets flags for the title, menus, clipboard and camera, then picks further steps by the
 * edit's tag.
 */
#include "window/hooks.hpp"

#include "stage/row_bounds.hpp"
#include "window/meters.hpp"
#include "window/my_gui.hpp"

#include <utility>

namespace wh {
namespace {

// The arguments stand in a non-deduced context, so Args comes from the method pointer alone. An
// EditRecord thus stays a const reference, where deducing from both would conflict.
template <class... Args>
void tell_window(void (MyGui::*method)(Args...), std::type_identity_t<Args>... args) {
    if (window_pointer) {
        (window_pointer->*method)(args...);
    }
}

} // namespace

void my_gui_on_edit_applied(const EditRecord& edit) {
    // Stands outside the window check, so the row bounds hear of edits even with no window.
    note_row_bounds_notice_edit(edit);
    tell_window(&MyGui::on_edit_applied, edit);
}

void my_gui_request_title_update() {
    tell_window(&MyGui::request_title_update);
}

void my_gui_on_song_loaded() {
    note_row_bounds_forget();
    tell_window(&MyGui::on_song_loaded);
}

void my_gui_update_undo_redo_items() {
    tell_window(&MyGui::update_undo_redo_items);
}

void my_gui_refresh_recent_menu() {
    tell_window(&MyGui::refresh_recent_menu);
}

void my_gui_set_camera_to_ideal_state() {
    tell_window(&MyGui::set_camera_to_ideal_state);
}

void my_gui_show_message(const godot::String& line) {
    // Before window_pointer is set, the message goes to starting_window; with both null it is
    // dropped.
    if (MyGui* window = window_pointer ? window_pointer : starting_window) {
        window->show_message(line);
    }
}

void MyGui::on_edit_applied(const EditRecord& edit) {
    if (!gui_context.in_frame) {
        gui_context.rebuild = true;
    }
    // The exchange stores the new state and yields the old one, so the title is marked only on a
    // flip: false to true marks it, a further unsaved edit does not.
    if (const bool unsaved = has_unsaved_changes(); std::exchange(last_unsaved, unsaved) != unsaved) {
        title_dirty = true;
    }
    undo_window_scroll_to_end = edit_menu_dirty = true;
    if (edit_tag_info(edit.tag).marks_unsaved) {
        note_song_change();
    }

    switch (edit.tag) {
    case WH_EDIT_TAG_Page_length:
    case WH_EDIT_TAG_Page_outro_length:
        // Not while the page's end is being dragged, or the view would move under the pointer.
        if (!gui_context.held[GUI_LEFT]) {
            stage_clamp_current_pan();
        }
        break;
    case WH_EDIT_TAG_Player_playing:
        // Stopping playback leaves the lamps as they are.
        if (edit.new_value<bool>()) {
            clear_clip_lamps();
        }
        break;
    case WH_EDIT_TAG_SelectionCopy_notes_of_instruments_INSERT:
    case WH_EDIT_TAG_SelectionCopy_notes_of_instruments_REMOVE:
    case WH_EDIT_TAG_SelectionCopy_changes_of_graphs_INSERT:
    case WH_EDIT_TAG_SelectionCopy_changes_of_graphs_REMOVE:
    case WH_EDIT_TAG_SelectionCopy_tempo_changes_INSERT:
    case WH_EDIT_TAG_SelectionCopy_tempo_changes_REMOVE:
    case WH_EDIT_TAG_SelectionCopy_time_signature_changes_INSERT:
    case WH_EDIT_TAG_SelectionCopy_time_signature_changes_REMOVE:
    case WH_EDIT_TAG_SelectionCopy_pitch_guide_changes_INSERT:
    case WH_EDIT_TAG_SelectionCopy_pitch_guide_changes_REMOVE:
        clipboard_changed = true;
        break;
    case WH_EDIT_TAG_Grid_snap_on:
    case WH_EDIT_TAG_Grid_snap_denom:
        stage_reset_note_length(stage);
        break;
    case WH_EDIT_TAG_editing_page:
        set_camera_to_ideal_state();
        break;
    case WH_EDIT_TAG_Instrument_control_change_graphs_INSERT:
        // Framed once the whole operation has made room for the lane. A song that loads brings its own view.
        pending_ideal_camera |= !edit_context().recording_suppressed;
        break;
    case WH_EDIT_TAG_current_song_path:
        title_dirty = true;
        break;
    case WH_EDIT_TAG_mouse_tool:
        stage_on_tool_changed(stage);
        break;
    default:
        break;
    }
}

void MyGui::request_title_update() {
    // Resets what on_edit_applied compares with, so the next edit that finds unsaved changes marks
    // the title again.
    last_unsaved = false;
    title_dirty = true;
}

void MyGui::set_camera_to_ideal_state() {
    // During a build, or without a stage node, the request becomes a flag that keep_view_in_step
    // takes up later; several requests then end in one fit.
    if (stage_node && !gui_context.in_frame) {
        stage_zoom_to_fit(stage_node->rect);
    } else {
        pending_ideal_camera = true;
    }
}

} // namespace wh
