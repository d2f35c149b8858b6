// Everything that the model calls in the layers above it. The extension's entry point fills these in.
#pragma once

#include "model/retired_stores.hpp"

#include <functional>
#include <string>

namespace wh {

struct EditRecord;

/// A callback that does nothing until one is assigned.
template <class... Args>
class Hook {
public:
    Hook& operator=(std::function<void(Args...)> listener) {
        listener_ = std::move(listener);
        return *this;
    }

    void operator()(Args... args) const {
        if (listener_) {
            const ListenerScope scope;
            listener_(args...);
        }
    }

private:
    std::function<void(Args...)> listener_;
};

/// Assign them while no other thread runs. All are called on the main thread, except `log_error`.
struct ModelHooks {
    /// What the editing layer keeps of the song. Told of each edit first, before anything else can change the
    /// song. A plain function, as it is told of every record that an undo takes back, and never edits the
    /// song itself.
    void (*editing_notice_edit)(const EditRecord&) = nullptr;

    // Signals to scripts.
    Hook<const EditRecord&> gdata_notify_edit_applied;
    Hook<> emit_on_debug_undo_stack_cursor_changed;
    Hook<> emit_on_state_refresh;
    Hook<> emit_on_save;

    // The window.
    Hook<const EditRecord&> my_gui_on_edit_applied;
    Hook<> my_gui_update_undo_redo_items;
    Hook<> my_gui_request_title_update;
    /// The whole song has been replaced, its view included.
    Hook<> my_gui_on_song_loaded;

    // MIDI output.
    Hook<const EditRecord&> midi_out_apply_instrument_edit;
    Hook<> midi_out_send_instrument_states;
    Hook<> midi_out_player_notice_edit;

    /// The engine's error log. Called on whichever thread met the error.
    Hook<const std::string&> log_error;
};

ModelHooks& hooks();

inline void report_error(const std::string& message) {
    hooks().log_error(message);
}

} // namespace wh
