// An extension with a String at namespace scope, which would crash the real engine.

#include <godot_cpp/godot.hpp>
#include <godot_cpp/variant/string.hpp>

const godot::String too_early = "text";

extern "C" GDExtensionBool GDE_EXPORT too_early_init(GDExtensionInterfaceGetProcAddress,
                                                     GDExtensionClassLibraryPtr, GDExtensionInitialization*) {
    return true;
}
