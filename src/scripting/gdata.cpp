// GData's methods for the edit log and the gate, and its general signals.
#include "scripting/gdata.hpp"

#include "files/song_text.hpp"
#include "model/history.hpp"

#include <godot_cpp/variant/string.hpp>

using namespace godot;

namespace wh {
namespace {

StringName debug_stored_edit_at(int32_t row) {
    return wh_debug_stored_edit_at(row);
}

/// Writes no file: FileIO does that.
void save(const StringName& /*path*/) {
    mark_saved();
}

void load(const StringName& path) {
    song_text_load(String(path));
}

} // namespace

void GData::emit_on_debug_undo_stack_cursor_changed() {
    if (has_connections(cursor_changed_)) {
        emit_signal(cursor_changed_);
    }
}

void GData::emit_on_state_refresh() {
    emit_signal("on_state_refresh");
}

void GData::emit_on_save() {
    emit_signal("on_save");
}

void GData::_bind_methods() {
    const auto bind = [](const MethodDefinition& definition, auto function) {
        ClassDB::bind_static_method(get_class_static(), definition, function);
    };
    bind(D_METHOD("init"), &init);
    bind(D_METHOD("deinit"), &deinit);
    bind(D_METHOD("undo"), &undo);
    bind(D_METHOD("redo"), &redo);
    bind(D_METHOD("debug_undo_stack_cursor"), &debug_undo_stack_cursor);
    bind(D_METHOD("debug_edits_count"), &debug_edits_count);
    bind(D_METHOD("debug_stored_edit_at", "index"), &debug_stored_edit_at);
    bind(D_METHOD("save", "path"), &save);
    bind(D_METHOD("load", "path"), &load);
    ADD_SIGNAL(MethodInfo("any_edit"));
    bind(D_METHOD("has_unsaved_changes"), &has_unsaved_changes);
    ADD_SIGNAL(MethodInfo("on_debug_undo_stack_cursor_changed"));
    ADD_SIGNAL(MethodInfo("on_state_refresh"));
    ADD_SIGNAL(MethodInfo("on_save"));
    bind(D_METHOD("other_thread_reading_begin"), &other_thread_reading_begin);
    bind(D_METHOD("other_thread_reading_end"), &other_thread_reading_end);

    bind_enumerations();
    bind_model_accessors();
    bind_edit_signals();
}

} // namespace wh
