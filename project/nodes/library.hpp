// The editor's library as a script sees it: singletons, methods and constants, all by name.
#pragma once

#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/variant.hpp>

#include <cstdint>

namespace wh::nodes {

/// One of the library's singletons. A call gives null while the library is not loaded.
struct Singleton {
    const char* name;

    template <typename... Args>
    godot::Variant call(const char* method, const Args&... args) const {
        godot::Object* object = godot::Engine::get_singleton()->get_singleton(name);
        return object ? object->call(method, args...) : godot::Variant();
    }

    template <typename... Args>
    int64_t number(const char* method, const Args&... args) const {
        return call(method, args...);
    }

    template <typename... Args>
    godot::String text(const char* method, const Args&... args) const {
        return call(method, args...);
    }
};

inline constexpr Singleton song{"GData"};
inline constexpr Singleton controller{"GController"};
inline constexpr Singleton synth{"Synth"};

/// The value of a command's constant, such as "Command_Edit_Undo".
inline int64_t command_value(const char* constant) {
    return godot::ClassDB::class_get_integer_constant(song.name, constant);
}

} // namespace wh::nodes
