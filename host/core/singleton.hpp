// How the engine's own singletons, and state that must outlast every static variable, are made.
#pragma once

#include <godot_cpp/core/memory.hpp>

namespace host {

/// Made on first use, by any thread, and never freed.
template <typename T>
T* lasting_instance() {
    static T* const instance = memnew(T);
    return instance;
}

} // namespace host
