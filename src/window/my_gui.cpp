#include "window/my_gui.hpp"

#include "common/class_reference.hpp"
#include "common/engine_text.hpp"
#include "editing/editing.hpp"
#include "files/file_io.hpp"
#include "playback/midi_out_player.hpp"
#include "playback/midi_out_server.hpp"
#include "playback/synth.hpp"
#include "window/meters.hpp"
#include "window/panel.hpp"

#include <godot_cpp/classes/audio_server.hpp>
#include <godot_cpp/classes/display_server.hpp>
#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/input.hpp>
#include <godot_cpp/classes/line_edit.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/physics_server2d.hpp>
#include <godot_cpp/classes/physics_server3d.hpp>
#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/classes/resource_loader.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

#include <numbers>
#include <utility>

using namespace godot;

namespace wh {
namespace {

constexpr const char* metronome_click_path = "res://Audio/MetronomeClick.wav";

Node* find_in_scene(const Node& node, const char* name) {
    return node.get_tree()->get_root()->find_child(name, true, false);
}

/// The engine's MIDI driver on Linux calls into the sound library, which its Dummy sound driver never loads
/// when it is chosen from the start (by --headless or --audio-driver Dummy): opening the inputs would crash.
void open_midi_inputs() {
    const bool would_crash = OS::get_singleton()->get_name() == "Linux" &&
                             AudioServer::get_singleton()->get_driver_name() == "Dummy";
    if (would_crash) {
        UtilityFunctions::print(
            "MIDI input is off: on Linux the engine can't open it with the Dummy sound driver");
        return;
    }
    OS::get_singleton()->open_midi_inputs();
}

} // namespace

MyGui::MyGui() {
    // The engine also makes instances just to read their defaults, and those must leave an open song alone.
    if (!Engine::get_singleton()->is_editor_hint() && !window_pointer) {
        init();
    }
}

MyGui::~MyGui() {
    if (window_pointer != this) {
        return;
    }
    // The menus may have been freed already, so from here on no hook may reach the window.
    window_pointer = nullptr;
    // Its file is left unwritten, and the synthesizer free to shut down.
    render.cancel();
    // No frame will come to finish a take that is still running.
    commit_recording_notes();
    if (autosave_settled) {
        file_io->stop_background_autosave();
    } else {
        file_io->auto_save();
    }
    midi_out_player->shutdown();
    synth->shutdown();
}

void MyGui::_ready() {
    if (Engine::get_singleton()->is_editor_hint()) {
        return;
    }
    set_up_dialogs();
    // A close asks first where the autosave can't keep unsaved changes.
    get_tree()->set_auto_accept_quit(false);
    // What start-up reports waits for the window to stand, and then shows as any other failure.
    starting_window = this;
    start_audio();
    file_io->init();
    PhysicsServer2D::get_singleton()->set_active(false);
    PhysicsServer3D::get_singleton()->set_active(false);
    open_midi_inputs();
    starting_window = nullptr;
    window_pointer = this;
    set_up_toolkit();
    get_tree()->get_root()->connect("window_input", Callable(this, "_on_window_input"));
    // Merged, the motions of a quick stroke would reach the stage as one, and a lane would lose its points.
    Input::get_singleton()->set_use_accumulated_input(false);
    connect_user_settings();
    build_menu_bar();
    // Once the scene has finished its start, and a dialog may show over it.
    callable_mp(this, &MyGui::show_waiting_dialogs).call_deferred();
}

void MyGui::start_audio() {
    const Ref<AudioStreamWAV> click = ResourceLoader::get_singleton()->load(metronome_click_path);
    if (click.is_null()) {
        WARN_PRINT(String("The metronome is silent: there is no WAV sample at ") + metronome_click_path);
    }
    auto* player = Object::cast_to<AudioStreamPlayer>(find_in_scene(*this, "AudioStreamPlayer"));
    if (!player) {
        WARN_PRINT("There is no sound: the scene has no AudioStreamPlayer node");
    }
    synth->setup(player, click);
}

void MyGui::set_up_toolkit() {
    GuiContext& ctx = gui_context;
    ctx.font_size = 15;
    ctx.padding = 8;
    ctx.spacing_v = ctx.spacing_h = 4;
    ctx.line_edit_host = this;
    take_theme_into_toolkit();
    ctx.rebuild = true;
}

void MyGui::take_theme_into_toolkit() {
    GuiContext& ctx = gui_context;
    const auto button = [](Color fill) {
        return GuiStyle{.fill = fill, .radius = box_radius, .border_width = 1, .border = gui_black};
    };
    ctx.style_button = button(theme_properties.color_button_background);
    ctx.style_button_hover = button(theme_properties.color_button_over);
    ctx.style_button_pressed = button(theme_properties.color_button_pressed);
    ctx.style_context_menu = {.fill = Color(0.1f, 0.12f, 0.15f), .radius = box_radius};
    ctx.style_list_hover = {.fill = theme_properties.color_button_over, .radius = small_radius};
    ctx.style_list_selected = {.fill = theme_properties.color_button_pressed, .radius = small_radius};
    ctx.line_edit_scene = theme_properties.line_edit_packed_scene;
}

void MyGui::on_theme_changed() {
    take_theme_into_toolkit();
    // The build asks for a draw; the tree that the last build left may hold the old colours too.
    gui_context.rebuild = true;
}

void MyGui::connect_user_settings() {
    user_settings = find_in_scene(*this, "UserSettings");
    if (!user_settings) {
        WARN_PRINT("No key works: the scene has no UserSettings node");
        return;
    }
    user_settings->connect("keymap_changed", callable_mp(this, &MyGui::apply_keymap_shortcuts));
}

void MyGui::_process(double delta) {
    if (window_pointer != this) {
        return;
    }
    end_interrupted_gesture();
    if (std::exchange(title_dirty, false)) {
        update_window_title();
    }
    take_spare_focus();
    update_menu_items();
    // Under the cover of a render nothing on the stage moves: the song neither plays nor takes an edit.
    if (!render.is_running()) {
        stage_process(stage, *this, delta);
        // The view may have followed the playhead, or zoomed on, and an import or a script may have been
        // at the song.
        if (stage_node) {
            stage_keep_hover_fresh(stage, *this, stage_node->rect);
        }
    }
    if (std::exchange(clipboard_changed, false)) {
        animate_clipboard_change();
    }
    const bool tweens_ran = tweens.advance(delta);
    const bool meters_moved = update_volume_meters(delta);
    if (std::exchange(click_outside_pending, false)) {
        gui_close_context_menu(gui_context);
    }
    if (gui_context.rebuild || tweens_ran || meters_moved || Player_playing_get()) {
        run_gui_frame();
    } else if (render.is_running()) {
        // A frame in which the window is built and drawn has no time left over.
        gui_context.rebuild = render.advance();
    }
    if (get_default_cursor_shape() != cursor_shape) {
        set_default_cursor_shape(cursor_shape);
    }
    keep_autosave_current();
    midi_out_player->update();
    midi_out_server->refresh_stale_channels();
    synth->follow_stream_player();
}

void MyGui::_notification(int what) {
    switch (what) {
    case NOTIFICATION_RESIZED:
    case NOTIFICATION_MOUSE_ENTER:
    case NOTIFICATION_MOUSE_EXIT:
        gui_context.rebuild = true;
        break;
    case NOTIFICATION_WM_WINDOW_FOCUS_OUT:
        gesture_interrupted = true;
        break;
    case NOTIFICATION_WM_CLOSE_REQUEST:
        // The question can't be added to the window while the notification goes through its children.
        if (window_pointer == this) {
            callable_mp(this, &MyGui::close_window).call_deferred();
        }
        break;
    default:
        break;
    }
}

void MyGui::update_window_title() {
    String title = ProjectSettings::get_singleton()->get_setting("application/config/name");
    const String path = c_string_to_string(model_state().current_song_path);
    if (!path.is_empty()) {
        title += " " + path;
    }
    // A song without a file is no less at risk.
    if (has_unsaved_changes()) {
        title += " [modified]";
    }
    DisplayServer::get_singleton()->window_set_title(title);
}

/// The paste button slides in when the clipboard gets content, and wiggles when that is replaced.
void MyGui::animate_clipboard_change() {
    constexpr float slide = 200;
    constexpr float tilt = std::numbers::pi_v<float> / 10;
    constexpr float quick = 0.1f; // Seconds.
    constexpr float slow = 0.2f;
    const bool has_content = selection_copy_has_content();
    if (has_content && clipboard_had_content) {
        tweens.start_tween(AnimObj_DragPasteButton, {TweenKey_Rotation, 0, tilt, quick});
        tweens.chain_tween(AnimObj_DragPasteButton, {TweenKey_Rotation, tilt, -tilt, quick});
        tweens.chain_tween(AnimObj_DragPasteButton, {TweenKey_Rotation, -tilt, 0, slow});
    } else if (has_content) {
        tweens.start_tween(AnimObj_DragPasteButton, {TweenKey_OffsetX, slide, 0, slow});
    }
    clipboard_had_content = has_content;
}

void MyGui::_bind_methods() {
    describe_class(
        get_class_static(), "The editor's main window: the menus, the panels and the piano roll.",
        "A [code]MyGui[/code] node is the whole editor. The project's main scene holds one and sets "
        "its theme, the colours, icons and fonts that it draws with, through the properties below. "
        "It opens the autosaved song when it is ready and saves it again when it is freed; in the "
        "engine's editor it does nothing.");
    bind_theme_properties();

    ClassDB::bind_method(D_METHOD("_on_line_edit_submit", "text", "line_edit"), &MyGui::_on_line_edit_submit);
    ClassDB::bind_method(D_METHOD("_on_line_edit_editing_toggled", "toggled_on", "line_edit"),
                         &MyGui::_on_line_edit_editing_toggled);
    ClassDB::bind_method(D_METHOD("_gui_on_line_edit_submit", "text", "widget_id"),
                         &MyGui::_gui_on_line_edit_submit);
    ClassDB::bind_method(D_METHOD("_gui_on_line_edit_text_changed", "text", "widget_id"),
                         &MyGui::_gui_on_line_edit_text_changed);
    ClassDB::bind_method(D_METHOD("_gui_on_line_edit_editing_toggled", "toggled_on", "widget_id"),
                         &MyGui::_gui_on_line_edit_editing_toggled);
    ClassDB::bind_method(D_METHOD("_on_window_input", "event"), &MyGui::_on_window_input);
    bind_described<MyGui>(D_METHOD("exe_command", "command"), &MyGui::exe_command,
                          "Runs [param command], a value of [enum GData.WH_Command], as its menu item or key "
                          "does.");

    const auto add_signal = [](const MethodInfo& signal, const char* text) {
        ClassDB::add_signal(get_class_static(), signal);
        describe_signal(get_class_static(), signal.name, text);
    };
    add_signal(
        MethodInfo("edit_instrument", PropertyInfo(Variant::INT, "id")),
        "Emitted when the user asks to edit the instrument [param id], for the project to show its menu.");
    add_signal(MethodInfo("open_settings"), "Emitted when the user asks for the settings.");
    add_signal(MethodInfo("open_about"), "Emitted when the user asks what the editor is.");
}

} // namespace wh
