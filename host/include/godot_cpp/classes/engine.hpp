// The running engine: its singletons and its main loop.
#pragma once

#include <godot_cpp/core/class_db.hpp>

namespace godot {

class MainLoop;

class Engine : public Object {
    ENGINE_CLASS(Engine, Object)

public:
    static Engine* get_singleton();

    /// The caller keeps the object, and unregisters it before freeing it. A RefCounted is refused.
    void register_singleton(const StringName& name, Object* instance);
    void unregister_singleton(const StringName& name);
    bool has_singleton(const StringName& name) const;
    Object* get_singleton(const StringName& name) const;
    PackedStringArray get_singleton_list() const;

    bool is_editor_hint() const;
    MainLoop* get_main_loop() const;
};

} // namespace godot
