// An extension that prints what happens to it: a singleton and a control.

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/display_server.hpp>
#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/file_dialog.hpp>
#include <godot_cpp/classes/input_event_key.hpp>
#include <godot_cpp/classes/input_event_mouse_button.hpp>
#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/godot.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

using namespace godot;

namespace {

// The singleton that scripted steps call by name. It reports by printing, so a test can read the
// order of events from the program's output.
class Probe : public Object {
    GDCLASS(Probe, Object)

public:
    Variant echo(const Variant& value) { return value; }
    // Gives the number of the variant's type, which shows how an argument was read: 1 for a bool,
    // 2 for an integer, 3 for a float, 4 for a string.
    int64_t type_of(const Variant& value) { return value.get_type(); }

    // The temporary holds the only reference to the file, so the file is closed and its text
    // written when the statement ends.
    void save() { FileAccess::open("user://saved", FileAccess::WRITE)->store_string("yes"); }

    /// The platform's own dialog where there is one, else the engine's.
    void ask() {
        if (DisplayServer::get_singleton()->has_feature(DisplayServer::FEATURE_NATIVE_DIALOG_FILE)) {
            // Returns before the user has chosen; the outcome arrives in chosen.
            DisplayServer::get_singleton()->file_dialog_show(
                "Open", "", "", false, DisplayServer::FILE_DIALOG_MODE_OPEN_FILE, PackedStringArray(),
                callable_mp(this, &Probe::chosen));
            return;
        }
        auto* dialog = memnew(FileDialog);
        dialog->set_file_mode(FileDialog::FILE_MODE_OPEN_FILE);
        // The dialog is bound to both handlers so that each frees the one it was called for.
        // Several can be asked for in one run.
        dialog->connect("file_selected", callable_mp(this, &Probe::chosen_in).bind(dialog));
        dialog->connect("canceled", callable_mp(this, &Probe::cancelled_in).bind(dialog));
        // Probe is no node and has no tree of its own, so it finds the root through the main loop.
        // The dialog has to be in the tree before it can pop up.
        Object::cast_to<SceneTree>(Engine::get_singleton()->get_main_loop())->get_root()->add_child(dialog);
        dialog->popup_centered();
    }

    void listen() { OS::get_singleton()->open_midi_inputs(); }

protected:
    // Only methods bound here can be called by name. The private handlers need no entry, as
    // callable_mp points at them directly.
    static void _bind_methods() {
        ClassDB::bind_method(D_METHOD("echo", "value"), &Probe::echo);
        ClassDB::bind_method(D_METHOD("type_of", "value"), &Probe::type_of);
        ClassDB::bind_method(D_METHOD("save"), &Probe::save);
        ClassDB::bind_method(D_METHOD("ask"), &Probe::ask);
        ClassDB::bind_method(D_METHOD("listen"), &Probe::listen);
    }

private:
    void chosen(bool status, const PackedStringArray& paths, int32_t) {
        // The first path is read only when something was chosen, since a cancelled dialog may hand
        // over an empty list.
        UtilityFunctions::print("chose ", status ? paths[0] : String("nothing"));
    }
    void chosen_in(const String& path, FileDialog* dialog) {
        // The dialog is still emitting its signal here, so it is queued for deletion and not
        // deleted on the spot.
        dialog->queue_free();
        UtilityFunctions::print("chose ", path);
    }
    void cancelled_in(FileDialog* dialog) {
        dialog->queue_free();
        UtilityFunctions::print("chose nothing");
    }
};

class ProbePanel : public Control {
    GDCLASS(ProbePanel, Control)

public:
    // Printed while the library is still loaded, so "freed" has to come before the "unloaded" of
    // terminate.
    ~ProbePanel() override { say("freed"); }

    void say(const String& text) { UtilityFunctions::print(text); }

    void _ready() override { say("ready"); }

    void _gui_input(const Ref<InputEvent>& event) override {
        // Assigning the event to a Ref of another class gives a null Ref when the types differ,
        // which is_valid tells. Releases print nothing.
        if (const Ref<InputEventMouseButton> button = event; button.is_valid() && button->is_pressed()) {
            UtilityFunctions::print("button ", button->get_button_index(), " at ",
                                    Vector2i(button->get_position()));
        } else if (const Ref<InputEventKey> key = event; key.is_valid() && key->is_pressed()) {
            say(key->as_text_keycode());
        }
    }

protected:
    static void _bind_methods() { ClassDB::bind_method(D_METHOD("say", "text"), &ProbePanel::say); }
};

// Owned by this library: initialize makes it and terminate deletes it. The engine's list of
// singletons only refers to it.
Probe* probe = nullptr;

// Called once for each level, but acts only at the scene level, where Control exists to derive
// from. The classes have to be registered before memnew can make a Probe.
void initialize(ModuleInitializationLevel level) {
    if (level == MODULE_INITIALIZATION_LEVEL_SCENE) {
        ClassDB::register_class<Probe>();
        ClassDB::register_class<ProbePanel>();
        probe = memnew(Probe);
        Engine::get_singleton()->register_singleton("Probe", probe);
    }
}

void terminate(ModuleInitializationLevel level) {
    if (level == MODULE_INITIALIZATION_LEVEL_SCENE) {
        // Taken off the engine's list first, so that the list never holds a deleted object.
        Engine::get_singleton()->unregister_singleton("Probe");
        memdelete(probe);
        UtilityFunctions::print("unloaded");
    }
}

} // namespace

// C linkage keeps the name plain, so the engine can look it up in the shared library.
extern "C" GDExtensionBool GDE_EXPORT probe_init(GDExtensionInterfaceGetProcAddress get_proc_address,
                                                 GDExtensionClassLibraryPtr library,
                                                 GDExtensionInitialization* initialization) {
    const GDExtensionBinding::InitObject init(get_proc_address, library, initialization);
    init.register_initializer(initialize);
    init.register_terminator(terminate);
    init.set_minimum_library_initialization_level(MODULE_INITIALIZATION_LEVEL_SCENE);
    return init.init();
}
