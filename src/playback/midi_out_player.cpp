#include "playback/midi_out_player.hpp"

#include "editing/editing.hpp"
#include "model/model.hpp"
#include "playback/instrument_midi.hpp"
#include "playback/midi_out_server.hpp"
#include "playback/pacer.hpp"
#include "playback/play_run.hpp"
#include "playback/synth.hpp"
#include "playback/try_read_lock.hpp"

#include <godot_cpp/classes/display_server.hpp>
#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/time.hpp>
#include <godot_cpp/core/mutex_lock.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include <algorithm>

using namespace godot;

namespace wh {

namespace {

constexpr double preview_seconds = 1.0;

/// While a writer keeps a due event waiting, the gate is tried this often.
constexpr int64_t gate_retry_usec = 100;

int64_t now_usec() {
    return static_cast<int64_t>(Time::get_singleton()->get_ticks_usec());
}

void keep_screen_on(bool on) {
    DisplayServer::get_singleton()->screen_set_keep_on(on);
}

void remember_where_playback_starts() {
    ModelState& song = model_state();
    song.player.return_playhead_to_song_pos_after_playing = song.player.playhead_start_ticks;
    song.player.playing_archived_page = static_cast<int64_t>(song.viewing_archived_page);
    song.player.playing_arrange_entry = song.viewing_page_entry;
    song.player.return_to_arrange_entry_after_playing = song.viewing_page_entry;
}

/// The entry may have been deleted during the run.
void view_entry(EntityId entry) {
    if (entry != 0 && try_find<PageArrangeEntry>(entry)) {
        viewing_page_entry_set_wrapped(entry);
    }
}

void return_song_to_idle() {
    const Player& player = model_state().player;
    Player_playing_set(false);
    if (player.arm_record) {
        commit_recording_notes();
    }
    Player_arm_record_set(false);
    view_entry(player.return_to_arrange_entry_after_playing);
    Player_playhead_start_ticks_set(player.return_playhead_to_song_pos_after_playing);
}

} // namespace

void MIDIOutPlayer::_bind_methods() {
    ClassDB::bind_method(D_METHOD("toggle_play"), &MIDIOutPlayer::toggle_play);
    ClassDB::bind_method(D_METHOD("play"), &MIDIOutPlayer::play);
    ClassDB::bind_method(D_METHOD("stop"), &MIDIOutPlayer::stop);
    ClassDB::bind_method(D_METHOD("record"), &MIDIOutPlayer::record);
    ClassDB::bind_method(D_METHOD("process_midi_event", "event"), &MIDIOutPlayer::process_midi_event);
    ClassDB::bind_method(D_METHOD("microseconds_into_main_play_page"),
                         &MIDIOutPlayer::microseconds_into_main_play_page);
    ClassDB::bind_method(D_METHOD("preview_note_off"), &MIDIOutPlayer::preview_note_off);
    ClassDB::bind_method(D_METHOD("update"), &MIDIOutPlayer::update);
    ClassDB::bind_method(D_METHOD("shutdown"), &MIDIOutPlayer::shutdown);
}

MIDIOutPlayer::MIDIOutPlayer()
    : server(midi_out_server),
      preview_note_off_callable(callable_mp(this, &MIDIOutPlayer::preview_note_off)) {
    playback_thread.instantiate();
    playback_semaphore.instantiate();
    run_mutex_.instantiate();
    start_thread();
}

MIDIOutPlayer::~MIDIOutPlayer() {
    shutdown();
}

void MIDIOutPlayer::play() {
    end_run();
    finish();
    // A request that came too late for the last run must not end this one.
    stop_requested = false;

    stop_preview();
    keep_screen_on(true);
    usec_into_page = 0;
    Player_playing_set(true);
    remember_where_playback_starts();
    send_program_changes();
    {
        const MutexLock lock(*run_mutex_.ptr());
        run_ = std::make_unique<PlayRun>(*server, model_state().editing_page);
        position_ = {};
    }
    start_thread();
    playback_semaphore->post();
}

void MIDIOutPlayer::stop() {
    if (model_state().player.playing && !finished) {
        stop_requested = true;
        follow_playing_entry();
    }
}

void MIDIOutPlayer::toggle_play() {
    if (model_state().player.playing) {
        stop();
    } else {
        play();
    }
}

void MIDIOutPlayer::record() {
    Player_arm_record_set(true);
    if (!model_state().player.playing) {
        play();
    }
}

void MIDIOutPlayer::update() {
    if (model_state().player.playing && recorder_.has_held_notes()) {
        recorder_.grow_held_notes(position().clock_usec);
    }
    finish();
    // This is the only call into playback that the main thread makes every frame.
    server->refresh_stale_channels();
    if (server->synth) {
        server->synth->follow_stream_player();
    }
}

// When `Player.playing` is clear, the song has been replaced since the run began, and what is left of that
// run must not move the new song's view or playhead.
void MIDIOutPlayer::finish() {
    const bool has_ended = finished.exchange(false);
    follow_playing_entry();
    if (!has_ended) {
        return;
    }
    keep_screen_on(false);
    recorder_.clear();
    if (model_state().player.playing) {
        return_song_to_idle();
    }
}

void MIDIOutPlayer::follow_playing_entry() {
    const EntityId entry = pending_viewing_entry.exchange(0);
    if (model_state().player.playing) {
        view_entry(entry);
    }
}

void MIDIOutPlayer::shutdown() {
    end_run();
    if (playback_thread->is_started()) {
        shutdown_requested = true;
        playback_semaphore->post();
        playback_thread->wait_to_finish();
    }
}

int64_t MIDIOutPlayer::microseconds_into_main_play_page() const {
    return usec_into_page.load(std::memory_order_relaxed);
}

int64_t MIDIOutPlayer::playhead_ticks() const {
    const ModelState& song = model_state();
    return song.player.playing ? usec_to_ticks(song.editing_page, microseconds_into_main_play_page())
                               : song.player.playhead_start_ticks.get();
}

void MIDIOutPlayer::send_program_changes() {
    for (const Instrument& instrument : model_state().instruments) {
        server->program_change(channel_of(instrument), program_of(instrument));
    }
}

void MIDIOutPlayer::start_thread() {
    if (!playback_thread->is_started()) {
        shutdown_requested = false;
        playback_thread->start(callable_mp(this, &MIDIOutPlayer::thread_main), Thread::PRIORITY_NORMAL);
    }
}

void MIDIOutPlayer::thread_main() {
    Pacer pacer;
    while (!shutdown_requested) {
        playback_semaphore->wait();
        run_playback(pacer);
    }
}

// Resting outside the gate is what lets the main thread's edits through without a wait.
void MIDIOutPlayer::run_playback(Pacer& pacer) {
    while (const std::optional<int64_t> due_usec = try_pass()) {
        pacer.rest(saturating_sub(*due_usec, now_usec()));
    }
}

std::optional<int64_t> MIDIOutPlayer::try_pass() {
    const MutexLock lock(*run_mutex_.ptr());
    if (!run_) {
        return std::nullopt;
    }
    const TryReadLock reading;
    if (!reading) {
        return std::max(run_->next_due_usec(), now_usec() + gate_retry_usec);
    }
    make_pass();
    return run_ ? std::optional(run_->next_due_usec()) : std::nullopt;
}

void MIDIOutPlayer::make_pass() {
    const int64_t clock_usec = now_usec();
    if (stop_requested.exchange(false) || !run_->pass(clock_usec)) {
        end_run();
        return;
    }
    position_ = {run_->main_page().page, run_->main_page().start_usec, clock_usec};
    usec_into_page.store(saturating_sub(clock_usec, position_.start_usec), std::memory_order_relaxed);
    if (const EntityId entry = run_->take_new_entry()) {
        pending_viewing_entry = entry;
    }
}

void MIDIOutPlayer::end_run() {
    const MutexLock lock(*run_mutex_.ptr());
    if (run_) {
        run_->flush();
        run_.reset();
        finished = true;
    }
}

PlayPosition MIDIOutPlayer::position() {
    const MutexLock lock(*run_mutex_.ptr());
    // The thread's last pass may be a nap old, and a key can even arrive before its first.
    if (run_) {
        make_pass();
    }
    return position_;
}

void MIDIOutPlayer::process_midi_event(const Ref<InputEventMIDI>& event) {
    if (event.is_valid()) {
        event->set_channel(saturating_cast<int32_t>(model_state().player.midi_input_channel.get()));
        record_input_event(event);
    }
}

void MIDIOutPlayer::record_input_event(const Ref<InputEventMIDI>& event) {
    const Player& player = model_state().player;
    if (player.playing && player.arm_record) {
        const MIDIMessage message = event->get_message();
        if (message == MIDI_MESSAGE_NOTE_ON && event->get_velocity() > 0) {
            recorder_.key_down(event->get_channel(), event->get_pitch(), event->get_velocity(), position());
        } else if (message == MIDI_MESSAGE_NOTE_ON || message == MIDI_MESSAGE_NOTE_OFF) {
            recorder_.key_up(event->get_pitch(), position().clock_usec);
        }
    }
    server->process_input_event(event);
}

void MIDIOutPlayer::preview_note(int64_t channel, int64_t key, int64_t velocity) {
    stop_preview();
    auto* tree = Object::cast_to<SceneTree>(Engine::get_singleton()->get_main_loop());
    if (!tree) {
        return;
    }
    preview_channel = channel;
    preview_key = key;
    preview_velocity = velocity;
    preview_timer = tree->create_timer(preview_seconds, /*process_always=*/true, /*process_in_physics=*/false,
                                       /*ignore_time_scale=*/true);
    preview_timer->connect("timeout", preview_note_off_callable);
    send_program_changes();
    server->note_on(channel, key, velocity);
}

void MIDIOutPlayer::preview_note_off() {
    server->note_off(preview_channel, preview_key, preview_velocity);
}

void MIDIOutPlayer::stop_preview() {
    if (preview_timer.is_valid()) {
        preview_timer->disconnect("timeout", preview_note_off_callable);
        preview_timer.unref();
        preview_note_off();
    }
}

} // namespace wh
