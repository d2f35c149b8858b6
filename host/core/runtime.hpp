// What the layers above the core tell it about the running engine, and ask of its objects.
#pragma once

#include <godot_cpp/classes/engine.hpp>

#include <functional>
#include <span>

namespace host {

void set_editor_hint(bool is_editor);
void set_main_loop(godot::MainLoop* loop);
/// Called with true by OS::open_midi_inputs and with false by close_midi_inputs.
void set_midi_input_switch(std::function<void(bool open)> handler);

/// Makes the deferred calls, and those that they defer in turn. Main thread only.
void flush_deferred_calls();

void mark_queued_for_deletion(godot::Object& object);
/// Whether the object's class overrides a method that an engine class lists with ENGINE_VIRTUAL.
bool overrides(const godot::Object& object, const godot::StringName& method);
bool has_property(const godot::Object& object, const godot::StringName& property);

struct CallResult {
    godot::Variant value;
    /// Why the call was not made; empty if it was.
    godot::String error;
};

/// As Object::callv, but hands back the error in place of reporting it.
CallResult try_call(godot::Object& object, const godot::StringName& method,
                    std::span<const godot::Variant> arguments);

godot::RID make_rid(int64_t id);

/// Makes engine classes known by name, for ClassDB::instantiate, before any object of them exists.
template <typename... Classes>
void register_engine_classes() {
    (Classes::_register_engine_class(), ...);
}

} // namespace host
