// GData's methods for the edit log and the gate, and its general signals.
#include "scripting/gdata.hpp"

#include "common/class_reference.hpp"
#include "files/song_text.hpp"
#include "model/history.hpp"

#include <godot_cpp/variant/string.hpp>

using namespace godot;

namespace wh {
namespace {

// Converts the result to a StringName, a type that ClassDB can return to a script.
StringName debug_stored_edit_at(int32_t row) {
    return wh_debug_stored_edit_at(row);
}

/// Writes no file: FileIO does that.
void save(const StringName& /*path*/) {
    // Only the saved mark changes. The unused parameter stays because the binding below declares a
    // "path" argument, and the two must agree in number.
    mark_saved();
}

void load(const StringName& path) {
    // The binding takes a StringName, while the reader is given a String, hence the conversion.
    song_text_load(String(path));
}

} // namespace

// Asks for listeners first, so an edit that moves the cursor costs no emission when nobody is
// connected. The name comes from the member that the constructor fills.
void GData::emit_on_debug_undo_stack_cursor_changed() {
    if (has_connections(cursor_changed_)) {
        emit_signal(cursor_changed_);
    }
}

// Makes the signal's name from the literal on each call, unlike the cached names, as this runs
// once for a new or loaded song and not for every edit. The spelling must match the one registered
// in _bind_methods.
void GData::emit_on_state_refresh() {
    emit_signal("on_state_refresh");
}

void GData::emit_on_save() {
    emit_signal("on_save");
}

// Registers the hand-written part of the class here, then lets three helpers add what is generated
// from the model's lists. The engine runs this once, when the class is registered, so it must not
// rely on the singleton.
void GData::_bind_methods() {
    const StringName name = get_class_static();
    describe_class(
        name, "The song, as scripts read and change it.",
        "The singleton [code]GData[/code] reaches every field and list of the song and of the editor's "
        "state through static accessors named after them: [code]Note_pitch_get(id)[/code], "
        "[code]Note_pitch_set(id, value)[/code], [code]pages_create()[/code] and so on. Records are "
        "named by their ids, and an instrument's or a lane's contents on a page by the pair of ids. "
        "Each change made through an accessor is announced by a signal of its own and then by "
        "[signal any_edit]; changes of the song are steps of undo, and "
        "[method undo] and [method redo] take them back and forth. A call that names a record which "
        "does not exist changes nothing and prints one error line that names the method. Call it "
        "from the main thread; another thread reads only between [method other_thread_reading_begin] "
        "and [method other_thread_reading_end].");
    // Registers a method and its help text under one name, so the two cannot drift apart.
    const auto bind = [&name](const MethodDefinition& definition, auto function, const char* text) {
        ClassDB::bind_static_method(name, definition, function);
        describe_method(name, definition.name, text);
    };
    // Serves signals without arguments: the MethodInfo holds a name and nothing else. Signals that
    // carry keys or indices are built in bind_edit_signals instead.
    const auto add_signal = [&name](const char* signal, const char* text) {
        ClassDB::add_signal(name, MethodInfo(signal));
        describe_signal(name, signal, text);
    };
    bind(D_METHOD("init"), &init,
         "Replaces the song with an empty model and an empty undo history. The empty model has no page, no "
         "instrument and 0 ticks per beat, so it cannot be saved as it is; the main window and "
         "[method FileIO.init] start a new song, which can.");
    bind(D_METHOD("deinit"), &deinit, "Frees the song and its undo history.");
    bind(D_METHOD("undo"), &undo, "Undoes the last step, if there is one.");
    bind(D_METHOD("redo"), &redo, "Redoes the last step that was undone, if there is one.");
    bind(D_METHOD("debug_undo_stack_cursor"), &debug_undo_stack_cursor,
         "Returns the number of edits on the undo stack that are in force: those after it have been undone.");
    bind(D_METHOD("debug_edits_count"), &debug_edits_count, "Returns the number of edits on the undo stack.");
    bind(D_METHOD("debug_stored_edit_at", "index"), &debug_stored_edit_at,
         "Returns the name of the edit at [param index] of the undo stack, such as "
         "[code]WH_EDIT_TAG_Note_pitch[/code].");
    // Binds the local wrapper, not a file writer, so a script that calls save("a.txt") gets the
    // saved mark and no file.
    bind(D_METHOD("save", "path"), &save,
         "Marks the song as saved and emits [signal on_save]. It writes no file and does not use [param "
         "path]: "
         "[method FileIO.save_song_current_path] writes one.");
    bind(D_METHOD("load", "path"), &load,
         "Replaces the song with the song text file at [param path], and emits [signal on_state_refresh].");
    // The constructor caches this same name in any_edit_. If one spelling changes without the
    // other, emit_edit_signals looks for connections under a name that no script can connect to.
    add_signal("any_edit",
               "Emitted after every edit of the model, after the edit's own signal, undo and redo "
               "included. A new song or a loaded one emits [signal on_state_refresh] instead.");
    bind(D_METHOD("has_unsaved_changes"), &has_unsaved_changes,
         "Returns whether the song has changed since it was last saved, opened or started.");
    // Must be spelled as in the constructor, where cursor_changed_ gets its value.
    add_signal("on_debug_undo_stack_cursor_changed",
               "Emitted when the number of edits in force on the undo stack changes.");
    add_signal(
        "on_state_refresh",
        "Emitted once when a new song has been started or a song has been loaded; the edits that made it "
        "emit no signal of their own.");
    add_signal("on_save", "Emitted when the song has been saved.");
    // Begin and end form a pair: a thread that calls the first has to call the second when it has
    // finished reading, on every path out of its code.
    bind(D_METHOD("other_thread_reading_begin"), &other_thread_reading_begin,
         "Lets a thread other than the main one read the song until [method other_thread_reading_end]. It "
         "waits while the main thread changes a list.");
    bind(D_METHOD("other_thread_reading_end"), &other_thread_reading_end,
         "Ends what [method other_thread_reading_begin] began.");

    // The helpers expand the model's .def lists, so a new command or accessor listed there reaches
    // scripts without a line in this function.
    bind_enumerations();
    bind_model_accessors();
    // Uses the same signal_name as the constructor, so the names registered here are the ones
    // emitted later.
    bind_edit_signals();
}

} // namespace wh
