// The one way in for every command, whether it comes from a menu, a key, the command window or a script.
#include "editing/editing.hpp"
#include "files/file_io.hpp"
#include "playback/midi_out_player.hpp"
#include "window/my_gui.hpp"

namespace wh {
namespace {

/// The view follows, as the start may lie far from what it shows.
void go_to_beginning_of_page(godot::Vector2 stage_size) {
    // Without an editing page neither the playhead nor the view moves.
    if (const Page* page = try_find<Page>(editing_page_get())) {
        // The intro lies before tick 0: one of 1920 ticks puts the start at -1920.
        const int64_t start = saturating_sub(0, page->intro_length);
        Player_playhead_start_ticks_set(start);
        stage_bring_into_view(start, stage_size);
    }
}

// With an empty arrangement nothing happens, not even a move within the editing page. Otherwise
// the first entry is viewed before the move, which looks up the editing page afresh.
void go_to_beginning(godot::Vector2 stage_size) {
    if (page_arrangement_count() > 0) {
        viewing_page_entry_set_wrapped(page_arrangement_at(0));
        go_to_beginning_of_page(stage_size);
    }
}

} // namespace

// A song without a path has nowhere to be saved yet, so Save asks for one, as Save As does.
void MyGui::save_song() {
    // A null path and an empty one both mean that there is none; null is tested first, as
    // `path->empty()` needs a text to read.
    if (const Text& path = model_state().current_song_path; !path || path->empty()) {
        open_file_dialog(FileDialog::SaveSong);
    } else {
        file_io->save_song_current_path();
    }
}

// The steps before the switch hold for each command: an unknown number is reported and goes no
// further, a running render drops the command, and an interrupted gesture is ended before the
// command acts. `WH_Command_None` takes these steps too, so it can end a gesture although its own
// case does nothing.
void MyGui::exe_command(int32_t command) {
    if (!is_command(command)) {
        report_error("exe_command: there is no command " + std::to_string(command));
        return;
    }
    // No report here: a known command that comes during a render is dropped, whatever it would do,
    // Save and Undo included.
    if (render.is_running()) {
        return;
    }
    // An undo that follows a lost release must not find the gesture's group still open.
    end_interrupted_gesture();

    // clang-format off
    switch (static_cast<WH_Command>(command)) {
    // There is no default case, as `is_command` has turned away other numbers before the cast.
    case WH_Command_None:                      return;
    case WH_Command_Player_TogglePlay:         return midi_out_player->toggle_play();
    case WH_Command_Player_ToggleRecord:       return midi_out_player->record();
    case WH_Command_Player_ToggleLoop:         return Player_loop_set(!Player_loop_get());
    case WH_Command_Navigate_Beginning:        return go_to_beginning(stage_size);
    case WH_Command_Navigate_BeginningPage:    return go_to_beginning_of_page(stage_size);

    case WH_Command_MouseTool_SetDraw:         return mouse_tool_set_wrapped(WH_MouseToolType_Draw);
    case WH_Command_MouseTool_SetErase:        return mouse_tool_set_wrapped(WH_MouseToolType_Erase);
    case WH_Command_MouseTool_SetMovePlayhead: return mouse_tool_set_wrapped(WH_MouseToolType_MovePlayhead);
    case WH_Command_MouseTool_SetEditVelocity: return mouse_tool_set_wrapped(WH_MouseToolType_EditVelocity);
    case WH_Command_MouseTool_SetLoop:         return mouse_tool_set_wrapped(WH_MouseToolType_Loop);
    case WH_Command_MouseTool_SetPageSplit:    return mouse_tool_set_wrapped(WH_MouseToolType_PageSplit);

    // New, Open and ImportMIDI would replace the song, so they go through `replace_song`, not
    // straight to a dialog as SaveAs, ExportMIDI and Render do, which leave the song in place.
    case WH_Command_File_New:                  return replace_song({SongReplacement::Kind::New});
    case WH_Command_File_Save:                 return save_song();
    case WH_Command_File_Open:                 return replace_song({SongReplacement::Kind::Open});
    case WH_Command_File_SaveAs:               return open_file_dialog(FileDialog::SaveSong);
    case WH_Command_File_ImportMIDI:           return replace_song({SongReplacement::Kind::ImportMidi});
    case WH_Command_File_ExportMIDI:           return open_file_dialog(FileDialog::ExportMidi);
    case WH_Command_File_Render:               return open_file_dialog(FileDialog::Render);

    case WH_Command_Edit_Undo:                 return undo();
    case WH_Command_Edit_Redo:                 return redo();
    case WH_Command_Edit_Copy:                 return copy();
    case WH_Command_Edit_Cut:                  return cut();
    case WH_Command_Edit_Paste:                return stage_paste_at_cursor(stage);
    case WH_Command_Edit_Delete:               return delete_selection();
    case WH_Command_Edit_QuantizeSelection:    return quantize_selected_notes();
    case WH_Command_Edit_MoveNotesUpPitch:     return stage_transpose_selection(1);
    case WH_Command_Edit_MoveNotesDownPitch:   return stage_transpose_selection(-1);
    // An octave is `pitch_class_count` steps, 12, since pitch classes run from 0 to 11.
    case WH_Command_Edit_MoveNotesUpOctave:    return stage_transpose_selection(pitch_class_count);
    case WH_Command_Edit_MoveNotesDownOctave:  return stage_transpose_selection(-pitch_class_count);
    case WH_Command_Edit_ToggleAllSelectable:  return all_selectable_set_wrapped(!all_selectable_get());
    case WH_Command_Edit_ToggleGridSnap:       return Grid_snap_on_set(!Grid_snap_on_get());
    case WH_Command_Select_Clear:              return clear_selection();

    case WH_Command_View_Follow:               return PanZoom_view_follow_set(!PanZoom_view_follow_get());
    case WH_Command_View_SetIdeal:             return set_camera_to_ideal_state();
    // Despite `Open` in its name this toggles: given again while the window is open, it closes it.
    case WH_Command_CommandWindow_Open:        return debug_command_window_open_set(!debug_command_window_open_get());
    case WH_Command_DebugUndoWindow_Toggle:    return debug_undo_window_open_set(!debug_undo_window_open_get());
    // This case and the next only emit a signal and change no state here, so they have an effect
    // only where something is connected to it.
    case WH_Command_Edit_OpenSettingsWindow:   emit_signal("open_settings"); return;
    case WH_Command_Help_OpenAboutWindow:      emit_signal("open_about"); return;
    }
    // clang-format on
}

} // namespace wh
