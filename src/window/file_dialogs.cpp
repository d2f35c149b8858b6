// The system's file dialogs, and where the chosen path goes.
#include "files/file_io.hpp"
#include "playback/engine_text.hpp"
#include "playback/synth.hpp"
#include "window/my_gui.hpp"

#include <godot_cpp/classes/dir_access.hpp>
#include <godot_cpp/classes/display_server.hpp>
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

} // namespace

void MyGui::open_soundfont_dialog() {
    open_file_dialog(FileDialog::Soundfont);
}

void MyGui::open_file_dialog(FileDialog dialog) {
    const auto index = static_cast<int32_t>(dialog);
    const DialogKind& kind = dialog_kinds[index];
    PackedStringArray filters;
    filters.push_back(kind.filter);
    gesture_interrupted_ = true;
    DisplayServer::get_singleton()->file_dialog_show(kind.title, start_folder(), "", false, kind.mode,
                                                     filters,
                                                     callable_mp(this, &MyGui::on_path_chosen).bind(index));
}

void MyGui::on_path_chosen(bool /*status*/, const PackedStringArray& paths, int32_t /*filter*/,
                           int32_t dialog) {
    end_interrupted_gesture();
    if (!paths.is_empty()) {
        dialog_kinds[dialog].use(paths[0]);
    }
}

} // namespace wh
