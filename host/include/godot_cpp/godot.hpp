// What an extension's entry symbol uses to hand its initializer and terminator to the engine.
#pragma once

#include <gdextension_interface.h>
#include <godot_cpp/core/defs.hpp>

namespace godot {

namespace internal {

/// The engine's help, which reads what an extension tells it of its classes at the editor's level.
extern "C" GDExtensionsInterfaceEditorHelpLoadXmlFromUtf8CharsAndLen
    gdextension_interface_editor_help_load_xml_from_utf8_chars_and_len;

} // namespace internal

enum ModuleInitializationLevel {
    MODULE_INITIALIZATION_LEVEL_CORE = GDEXTENSION_INITIALIZATION_CORE,
    MODULE_INITIALIZATION_LEVEL_SERVERS = GDEXTENSION_INITIALIZATION_SERVERS,
    MODULE_INITIALIZATION_LEVEL_SCENE = GDEXTENSION_INITIALIZATION_SCENE,
    MODULE_INITIALIZATION_LEVEL_EDITOR = GDEXTENSION_INITIALIZATION_EDITOR,
    MODULE_INITIALIZATION_LEVEL_MAX,
};

class GDExtensionBinding {
public:
    using Callback = void (*)(ModuleInitializationLevel level);

    class InitObject {
    public:
        InitObject(GDExtensionInterfaceGetProcAddress get_proc_address, GDExtensionClassLibraryPtr library,
                   GDExtensionInitialization* initialization);

        void register_initializer(Callback initializer) const;
        void register_terminator(Callback terminator) const;
        void set_minimum_library_initialization_level(ModuleInitializationLevel level) const;
        /// Fails without an initializer.
        GDExtensionBool init() const;

    private:
        GDExtensionClassLibraryPtr library_;
        GDExtensionInitialization* initialization_;
    };
};

} // namespace godot
