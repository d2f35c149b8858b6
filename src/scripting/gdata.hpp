// The song model as scripts see it: every accessor as a static method, and a signal for every edit.
// docs/scripting.md tells how they are named.
#pragma once

#include "model/edit_record.hpp"

#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/string_name.hpp>

#include <array>

namespace wh {

/// Signals are emitted on the singleton, and their handlers run before the emitter returns. Main thread.
class GData : public godot::Object {
    GDCLASS(GData, godot::Object)

public:
    GData();

    /// Emits the edit's own signal, if it has one, and then `any_edit`.
    void emit_edit_signals(const EditRecord& edit);

    void emit_on_debug_undo_stack_cursor_changed();
    void emit_on_state_refresh();
    void emit_on_save();

protected:
    static void _bind_methods();

private:
    static void bind_enumerations();
    static void bind_model_accessors();
    static void bind_edit_signals();

    // These are emitted for every edit, so their names are made once.
    std::array<godot::StringName, edit_tag_count> edit_signals_;
    godot::StringName any_edit_;
    godot::StringName cursor_changed_;
};

/// The singleton; null before the extension is initialised and after it is terminated.
inline GData* gdata = nullptr;

} // namespace wh
