/*
 * Registers the project's node classes with the engine and loads their help. The engine calls the
 * entry function once, which only sets up `initialize_module`; that then runs once for each
 * initialization level, and acts on two of them.
 */
#include "nodes/register_types.hpp"

#include "nodes/about_menu.hpp"
#include "nodes/class_reference.hpp"
#include "nodes/instrument_menu.hpp"
#include "nodes/keymap.hpp"
#include "nodes/settings_menu.hpp"
#include "nodes/user_settings.hpp"

#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/godot.hpp>

using namespace godot;

namespace wh::nodes {
namespace {

void initialize_module(ModuleInitializationLevel level) {
    // The engine's help reads extension classes' references only once its editor's level is up.
    if (level == MODULE_INITIALIZATION_LEVEL_EDITOR) {
        load_class_reference();
    }
    // Registering is limited to one level, as this function runs again for the others and a class
    // may be registered only once.
    if (level != MODULE_INITIALIZATION_LEVEL_SCENE) {
        return;
    }
    ClassDB::register_class<KeymapEntry>();
    ClassDB::register_class<UserSettings>();
    ClassDB::register_class<InstrumentMenu>();
    ClassDB::register_class<SettingsMenu>();
    ClassDB::register_class<AboutMenu>();
}

} // namespace
} // namespace wh::nodes

GDExtensionBool wren_nodes_init(GDExtensionInterfaceGetProcAddress get_proc_address,
                                GDExtensionClassLibraryPtr library,
                                GDExtensionInitialization* initialization) {
    GDExtensionBinding::InitObject init(get_proc_address, library, initialization);
    init.register_initializer(wh::nodes::initialize_module);
    // The levels below the scene's are of no use here, since nodes can't be registered before
    // their base classes exist.
    init.set_minimum_library_initialization_level(MODULE_INITIALIZATION_LEVEL_SCENE);
    return init.init();
}
