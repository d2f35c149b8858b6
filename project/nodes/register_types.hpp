// The entry symbol of the project's own nodes, named by wren_nodes.gdextension.
#pragma once

#include <gdextension_interface.h>
#include <godot_cpp/core/defs.hpp>

extern "C" GDExtensionBool GDE_EXPORT wren_nodes_init(GDExtensionInterfaceGetProcAddress get_proc_address,
                                                      GDExtensionClassLibraryPtr library,
                                                      GDExtensionInitialization* initialization);
