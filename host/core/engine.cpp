/*
 * Holds the process-wide state behind Engine: the editor flag, the main loop and the table of
 * named singletons. The host sets the first two, which are atomic and so may be read from any
 * thread while they change. The table has no lock of its own.
 */
#include "core/runtime.hpp"
#include "core/singleton.hpp"

#include <godot_cpp/classes/ref_counted.hpp>

using namespace godot;

namespace {

std::atomic<bool> editor_hint{false};
std::atomic<MainLoop*> main_loop{nullptr};

/// Objects by name. They are registered on the main thread before other threads look for them.
Dictionary& singletons() {
    return *host::lasting_instance<Dictionary>();
}

} // namespace

void host::set_editor_hint(bool is_editor) {
    editor_hint = is_editor;
}

void host::set_main_loop(MainLoop* loop) {
    main_loop = loop;
}

namespace godot {

Engine* Engine::get_singleton() {
    return host::lasting_instance<Engine>();
}

void Engine::register_singleton(const StringName& name, Object* instance) {
    ERR_FAIL_NULL(instance);
    ERR_FAIL_COND_MSG(has_singleton(name), vformat("Singleton '%s' is already registered.", name));
    // The cast gives null for an object that isn't RefCounted, and only such an object gets past
    // this check.
    ERR_FAIL_COND_MSG(
        cast_to<RefCounted>(instance),
        vformat("Singleton '%s' is RefCounted: scripts would hold on to it after its extension is gone.",
                name));
    singletons()[name] = instance;
}

void Engine::unregister_singleton(const StringName& name) {
    // The condition itself does the removal, and the error appears only if there was nothing to
    // remove.
    ERR_FAIL_COND_MSG(!singletons().erase(name),
                      vformat("Attempt to remove unregistered singleton '%s'.", name));
}

bool Engine::has_singleton(const StringName& name) const {
    return singletons().has(name);
}

Object* Engine::get_singleton(const StringName& name) const {
    // Checking first makes an unknown name an error; get alone would quietly fall back to nil.
    ERR_FAIL_COND_V_MSG(!has_singleton(name), nullptr,
                        vformat("Failed to retrieve non-existent singleton '%s'.", name));
    return singletons().get(name, {});
}

PackedStringArray Engine::get_singleton_list() const {
    return singletons().keys();
}

bool Engine::is_editor_hint() const {
    return editor_hint;
}

MainLoop* Engine::get_main_loop() const {
    // Null until the host has set a loop.
    return main_loop;
}

} // namespace godot
