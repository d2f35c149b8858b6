// The extension's entry point. It registers the classes, makes the singletons and wires the layers together.
#include "register_types.hpp"

#include "common/class_reference.hpp"
#include "common/report.hpp"
#include "editing/stage_stack.hpp"
#include "files/file_io.hpp"
#include "files/midi_file_io.hpp"
#include "model/hooks.hpp"
#include "playback/midi_out_player.hpp"
#include "playback/midi_out_server.hpp"
#include "playback/synth.hpp"
#include "scripting/gcontroller.hpp"
#include "scripting/gdata.hpp"
#include "window/hooks.hpp"
#include "window/my_gui.hpp"

#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/godot.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

using namespace godot;

namespace wh {
namespace {

// Has to run before `create_singleton`, as the engine can only construct instances of classes it
// knows.
void register_classes() {
    GDREGISTER_CLASS(MIDIFileIO);
    GDREGISTER_CLASS(MIDIOutPlayer);
    GDREGISTER_CLASS(MIDIOutServer);
    GDREGISTER_CLASS(Synth);
    GDREGISTER_CLASS(FileIO);
    GDREGISTER_CLASS(MyGui);
    GDREGISTER_CLASS(GData);
    GDREGISTER_CLASS(GController);
}

// Sets the global pointer that the C++ code uses, and registers the same object with the engine
// under its class name, by which scripts find it.
template <class T>
void create_singleton(T*& singleton) {
    singleton = memnew(T);
    Engine::get_singleton()->register_singleton(T::get_class_static(), singleton);
}

template <class T>
void destroy_singleton(T*& singleton) {
    // The engine drops its entry first, so that it never holds a pointer to a freed object.
    Engine::get_singleton()->unregister_singleton(T::get_class_static());
    memdelete(singleton);
    singleton = nullptr;
}

// Fills the function pointers through which the lower layers call the window, the playback and the
// script-facing objects without depending on them.
void connect_hooks() {
    ModelHooks& model = hooks();
    // One line, which names the call that failed; the engine's own error report would add a second line
    // pointing here.
    model.log_error = [](const std::string& message) {
        UtilityFunctions::printerr(String::utf8(("ERROR: " + message).c_str()));
    };

    model.editing_notice_edit = stage_stack_notice_edit;
    // The lambdas read the global pointers when they are called, not here, so the singletons must
    // exist whenever a hook can fire.
    model.gdata_notify_edit_applied = [](const EditRecord& edit) { gdata->emit_edit_signals(edit); };
    model.emit_on_debug_undo_stack_cursor_changed = [] { gdata->emit_on_debug_undo_stack_cursor_changed(); };
    model.emit_on_state_refresh = [] { gdata->emit_on_state_refresh(); };
    model.emit_on_save = [] { gdata->emit_on_save(); };

    model.my_gui_on_edit_applied = my_gui_on_edit_applied;
    model.my_gui_update_undo_redo_items = my_gui_update_undo_redo_items;
    model.my_gui_request_title_update = my_gui_request_title_update;
    model.my_gui_on_song_loaded = my_gui_on_song_loaded;
    file_hooks.refresh_recent_menu = my_gui_refresh_recent_menu;
    file_hooks.set_camera_to_ideal_state = my_gui_set_camera_to_ideal_state;
    report_hook = my_gui_show_message;

    model.midi_out_apply_instrument_edit = midi_out_apply_instrument_edit;
    model.midi_out_send_instrument_states = midi_out_send_instrument_states;
    model.midi_out_player_notice_edit = [] { midi_out_player->notice_edit(); };
}

// Has to come before the singletons are destroyed, as several hooks dereference them.
void disconnect_hooks() {
    hooks() = {};
    file_hooks = {};
    report_hook = nullptr;
}

// The engine calls this once for each level, from the scene level upwards; the editor level comes
// only in the editor.
void initialize_module(ModuleInitializationLevel level) {
    // The engine's help reads extension classes' references only once its editor's level is up.
    if (level == MODULE_INITIALIZATION_LEVEL_EDITOR) {
        load_class_reference();
    }
    if (level != MODULE_INITIALIZATION_LEVEL_SCENE) {
        return;
    }
    register_classes();
    create_singleton(synth);
    create_singleton(file_io);
    create_singleton(midi_out_player);
    create_singleton(midi_out_server);
    create_singleton(gdata);
    create_singleton(gcontroller);
    // The player reaches the synth through the server, so both links need all three singletons to
    // exist.
    midi_out_player->server = midi_out_server;
    midi_out_server->synth = synth;
    connect_hooks();
}

// Takes things down in dependency order: threads stop, hooks are cleared, and only then are the
// objects deleted.
void uninitialize_module(ModuleInitializationLevel level) {
    if (level != MODULE_INITIALIZATION_LEVEL_SCENE) {
        return;
    }
    // The window has done this if there ever was one. Neither thread may outlive what it calls.
    midi_out_player->shutdown();
    synth->shutdown();
    disconnect_hooks();

    // Each of these first three goes before the one it points to: player, server, synth.
    destroy_singleton(midi_out_player);
    destroy_singleton(midi_out_server);
    destroy_singleton(synth);
    destroy_singleton(file_io);
    destroy_singleton(gdata);
    destroy_singleton(gcontroller);
    // Runs at the scene level, so also in a game, where the editor level never loaded a reference.
    forget_class_reference();
}

} // namespace
} // namespace wh

// The engine looks this symbol up by name when it loads the library, hence the C linkage and the
// export. A false result makes the load fail.
extern "C" GDExtensionBool GDE_EXPORT wren_harmonium_init(GDExtensionInterfaceGetProcAddress get_proc_address,
                                                          GDExtensionClassLibraryPtr library,
                                                          GDExtensionInitialization* initialization) {
    const GDExtensionBinding::InitObject binding(get_proc_address, library, initialization);
    binding.register_initializer(wh::initialize_module);
    binding.register_terminator(wh::uninitialize_module);
    // Nothing here is needed before the scene level, so the engine need not initialize the library
    // for the earlier ones.
    binding.set_minimum_library_initialization_level(MODULE_INITIALIZATION_LEVEL_SCENE);
    return binding.init();
}
