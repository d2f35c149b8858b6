// The extension's entry symbol, the only one that the library exports.
#pragma once

#include <gdextension_interface.h>
#include <godot_cpp/core/defs.hpp>

extern "C" GDExtensionBool GDE_EXPORT wren_harmonium_init(GDExtensionInterfaceGetProcAddress get_proc_address,
                                                          GDExtensionClassLibraryPtr library,
                                                          GDExtensionInitialization* initialization);
