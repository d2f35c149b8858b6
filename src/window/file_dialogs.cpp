// The file dialogs: the system's own, or the engine's where the system has none; and where the chosen path
// goes. A render starts here, and then covers the window until it is done.
#include "common/engine_text.hpp"
#include "files/file_io.hpp"
#include "playback/midi_out_player.hpp"
#include "playback/synth.hpp"
#include "window/my_gui.hpp"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/display_server.hpp>
#include <godot_cpp/classes/file_dialog.hpp>
#include <godot_cpp/classes/line_edit.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

using namespace godot;

namespace wh {
namespace {

struct DialogKind {
    const char* title;
    const char* filter;
    DisplayServer::FileDialogMode mode;
    void (*use)(const String& path);
};

void use_soundfont(const String& path) {
    if (synth->load_soundfont(path)) {
        soundfont_path_set(string_to_c_string(path));
    }
}

constexpr auto to_open = DisplayServer::FILE_DIALOG_MODE_OPEN_FILE;
constexpr auto to_save = DisplayServer::FILE_DIALOG_MODE_SAVE_FILE;

/// Of the engine's own dialog, which opens in the middle of the window.
constexpr int32_t engine_dialog_width = 760;
constexpr int32_t engine_dialog_height = 480;

/// By `MyGui::FileDialog`.
constexpr DialogKind dialog_kinds[] = {
    {"Open a Wren Harmonium Song", "*.wh", to_open,
     [](const String& path) { file_io->load_song(path, false); }},
    {"Save Song", "*.wh", to_save, [](const String& path) { file_io->save_song(path, false); }},
    {"Import MIDI", "*.midi,*.mid", to_open, [](const String& path) { file_io->import_midi(path); }},
    {"Export MIDI", "*.midi,*.mid", to_save, [](const String& path) { file_io->export_midi(path); }},
    {"Render Song", "*.wav", to_save, [](const String& path) { window_pointer->start_render(path); }},
    {"Load Soundfont", "*.sf2,*.sf3,*.sfz;Soundfont File", to_open, use_soundfont},
};

/// Empty, which leaves the choice to the engine, when the project has no such folder.
String start_folder() {
    const Ref<DirAccess> folder =
        DirAccess::open(ProjectSettings::get_singleton()->globalize_path("res://Soundfonts"));
    return folder.is_valid() ? folder->get_current_dir(true) : String();
}

godot::FileDialog::FileMode engine_dialog_mode(DisplayServer::FileDialogMode mode) {
    return mode == to_save ? godot::FileDialog::FILE_MODE_SAVE_FILE : godot::FileDialog::FILE_MODE_OPEN_FILE;
}

} // namespace

void MyGui::start_render(const String& path) {
    if (render.is_running()) {
        return;
    }
    // The render holds the synthesizer, and its file is the song as it stands now.
    midi_out_player->stop();
    while (!temp_line_edits.empty()) {
        close_temp_line_edit(temp_line_edits.begin()->first);
    }
    gui_close_context_menu(gui_context);
    grab_focus();
    render.start(path);
    gui_context.rebuild = true;
}

void MyGui::open_soundfont_dialog() {
    open_file_dialog(FileDialog::Soundfont);
}

void MyGui::open_file_dialog(FileDialog dialog) {
    const auto index = static_cast<int32_t>(dialog);
    const DialogKind& kind = dialog_kinds[index];
    PackedStringArray filters;
    filters.push_back(kind.filter);
    gesture_interrupted = true;
    DisplayServer* display = DisplayServer::get_singleton();
    if (!display->has_feature(DisplayServer::FEATURE_NATIVE_DIALOG_FILE)) {
        show_engine_file_dialog(index, filters);
        return;
    }
    display->file_dialog_show(kind.title, start_folder(), "", false, kind.mode, filters,
                              callable_mp(this, &MyGui::on_path_chosen).bind(index));
}

/// Asks as the system's dialog would, and hands its answer on in the same form.
void MyGui::show_engine_file_dialog(int32_t dialog, const PackedStringArray& filters) {
    const DialogKind& kind = dialog_kinds[dialog];
    auto* chooser = memnew(godot::FileDialog);
    // The mode brings a title of its own, so it comes first.
    chooser->set_file_mode(engine_dialog_mode(kind.mode));
    chooser->set_title(kind.title);
    chooser->set_access(godot::FileDialog::ACCESS_FILESYSTEM);
    if (const String folder = start_folder(); !folder.is_empty()) {
        chooser->set_current_dir(folder);
    }
    chooser->set_filters(filters);
    chooser->connect("file_selected",
                     callable_mp(this, &MyGui::on_engine_dialog_chose).bind(chooser, dialog));
    chooser->connect("canceled", callable_mp(this, &MyGui::on_engine_dialog_canceled).bind(chooser, dialog));
    add_child(chooser);
    chooser->popup_centered(Vector2i(engine_dialog_width, engine_dialog_height));
    // The keys go to the name, whatever had them before: the dialog would give them to its list when it
    // opens a file, and after a question it may not have them at all.
    chooser->grab_focus();
    chooser->get_line_edit()->grab_focus();
}

void MyGui::on_engine_dialog_chose(const String& path, godot::FileDialog* chooser, int32_t dialog) {
    // The engine hides the dialog only after this signal, and the path's use may show a message, which can't
    // show beside it.
    chooser->hide();
    chooser->queue_free();
    PackedStringArray paths;
    paths.push_back(path);
    on_path_chosen(true, paths, 0, dialog);
}

void MyGui::on_engine_dialog_canceled(godot::FileDialog* chooser, int32_t dialog) {
    chooser->queue_free();
    on_path_chosen(false, PackedStringArray(), 0, dialog);
}

void MyGui::on_path_chosen(bool /*status*/, const PackedStringArray& paths, int32_t /*filter*/,
                           int32_t dialog) {
    end_interrupted_gesture();
    // What waits for this Save As, when it answers the question about unsaved changes.
    std::optional<SongReplacement> after_save;
    if (static_cast<FileDialog>(dialog) == FileDialog::SaveSong) {
        after_save = std::exchange(replacement_after_save, std::nullopt);
    }
    if (paths.is_empty()) {
        return;
    }
    if (after_save) {
        if (file_io->save_song(paths[0], false)) {
            run_song_replacement(*after_save);
        }
        return;
    }
    dialog_kinds[dialog].use(paths[0]);
}

} // namespace wh
