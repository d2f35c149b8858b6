// The transport and its playback thread. The thread alone makes the passes of a run, between naps that the
// pacer times; the main thread reads where the last pass stood, posts to the pacer whatever the run must see
// at once, and ends a run itself when it starts the next one or shuts down.
#include "playback/midi_out_player.hpp"

#include "common/class_reference.hpp"
#include "editing/editing.hpp"
#include "model/model.hpp"
#include "playback/instrument_midi.hpp"
#include "playback/midi_out_server.hpp"
#include "playback/play_run.hpp"
#include "playback/try_read_lock.hpp"

#include <godot_cpp/classes/display_server.hpp>
#include <godot_cpp/classes/engine.hpp>
#include <godot_cpp/classes/scene_tree.hpp>
#include <godot_cpp/classes/time.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include <algorithm>

using namespace godot;

namespace wh {

namespace {

constexpr double preview_seconds = 1.0;

/// While a writer holds the gate, it is tried this often.
constexpr int64_t gate_retry_usec = 100;

int64_t now_usec() {
    return static_cast<int64_t>(Time::get_singleton()->get_ticks_usec());
}

void keep_screen_on(bool on) {
    DisplayServer::get_singleton()->screen_set_keep_on(on);
}

// The view follows the arrangement during a run, so the entry and the playhead are put by here for
// return_song_to_idle to restore.
void remember_where_playback_starts() {
    ModelState& song = model_state();
    song.player.return_playhead_to_song_pos_after_playing = song.player.playhead_start_ticks;
    song.player.playing_archived_page = static_cast<int64_t>(song.viewing_archived_page);
    song.player.playing_arrange_entry = song.viewing_page_entry;
    song.player.return_to_arrange_entry_after_playing = song.viewing_page_entry;
}

/// The entry may have been deleted during the run.
void view_entry(EntityId entry) {
    // An entry of 0 means none, which is what follow_playing_entry passes on when no new entry has
    // begun.
    if (entry != 0 && try_find<PageArrangeEntry>(entry)) {
        viewing_page_entry_set_wrapped(entry);
    }
}

void return_song_to_idle() {
    const Player& player = model_state().player;
    Player_playing_set(false);
    // Player is a reference to the live state, so this has to be read before the flag is cleared
    // below.
    if (player.arm_record) {
        commit_recording_notes();
    }
    Player_arm_record_set(false);
    view_entry(player.return_to_arrange_entry_after_playing);
    Player_playhead_start_ticks_set(player.return_playhead_to_song_pos_after_playing);
}

} // namespace

void MIDIOutPlayer::_bind_methods() {
    describe_class(
        get_class_static(), "Plays and records the song.",
        "The singleton [code]MIDIOutPlayer[/code] walks the arrangement on a thread of its own and "
        "sends its notes and controller changes to [code]MIDIOutServer[/code] in time, and records "
        "MIDI input into a take.");
    const auto bind = [](const MethodDefinition& definition, auto method, const char* text) {
        bind_described<MIDIOutPlayer>(definition, method, text);
    };
    bind(D_METHOD("toggle_play"), &MIDIOutPlayer::toggle_play,
         "Stops playback if the song plays, else plays it.");
    bind(D_METHOD("play"), &MIDIOutPlayer::play, "Plays from the playhead of the viewed page.");
    bind(D_METHOD("stop"), &MIDIOutPlayer::stop,
         "Asks playback to stop. It does not wait: [method GData.Player_playing_get] turns false on a later "
         "[method update].");
    bind(D_METHOD("record"), &MIDIOutPlayer::record,
         "Arms recording, and plays unless the song already plays.");
    bind(D_METHOD("process_midi_event", "event"), &MIDIOutPlayer::process_midi_event,
         "Moves a MIDI input event to the input channel, records it if a take is running and sends it on.");
    bind(D_METHOD("microseconds_into_main_play_page"), &MIDIOutPlayer::microseconds_into_main_play_page,
         "Returns how far playback has got on its page, in microseconds from tick 0: negative in the intro, "
         "and 0 before it has started.");
    bind(D_METHOD("preview_note_off"), &MIDIOutPlayer::preview_note_off,
         "Ends the note that the editor sounds when a note is drawn or clicked.");
    bind(D_METHOD("update"), &MIDIOutPlayer::update,
         "Once a frame: grows the notes being recorded and, once playback has ended, commits the take and "
         "puts the view and the playhead back.");
    bind(D_METHOD("shutdown"), &MIDIOutPlayer::shutdown, "Stops playback and ends its thread.");
}

// The thread starts at once but waits on the semaphore until play posts it.
MIDIOutPlayer::MIDIOutPlayer()
    : server(midi_out_server),
      preview_note_off_callable(callable_mp(this, &MIDIOutPlayer::preview_note_off)) {
    playback_thread.instantiate();
    playback_semaphore.instantiate();
    start_thread();
}

MIDIOutPlayer::~MIDIOutPlayer() {
    shutdown();
}

void MIDIOutPlayer::play() {
    // Ending the last run sets finished, and finish uses that up at once. Otherwise the next
    // update would take the old run's end for the end of the new one.
    end_run();
    finish();
    // A request that came too late for the last run must not end this one.
    stop_requested = false;

    // A preview's note off, coming later from its timer, could cut a note of the run.
    stop_preview();
    keep_screen_on(true);
    Player_playing_set(true);
    // This has to follow finish, which may have moved the view and the playhead back to where the
    // last run began.
    remember_where_playback_starts();
    send_program_changes();
    // Most often they are there already. A channel whose samples are not waits for them, and the rest of the
    // run does not.
    server->load_instrument_presets();
    {
        const std::scoped_lock lock(run_mutex_);
        const int64_t start_usec = now_usec();
        run_ = std::make_unique<PlayRun>(*server, model_state().editing_page, start_usec);
        // Until its first pass, the run stands where it starts.
        const PlayPageState& start = run_->main_page();
        // The next pass is given as the start itself, so position stands still there, and
        // has_passed keeps the reported playing time at 0.
        report_pass({{start.page, start.start_usec, start_usec}, start_usec, /*has_passed=*/false});
    }
    start_thread();
    // The semaphore wakes a thread that waits between runs, and the pacer one that still rests in
    // the loop of the last run. A post left over costs only a try that finds no run.
    playback_semaphore->post();
    pacer_.post();
}

void MIDIOutPlayer::stop() {
    if (model_state().player.playing && !finished) {
        // The flag is set before the post, so that the woken thread finds it.
        stop_requested = true;
        pacer_.post();
        follow_playing_entry();
    }
}

void MIDIOutPlayer::toggle_play() {
    // The song counts as playing until an update has dealt with the end of the run, so a second
    // call before then stops again and does not play.
    if (model_state().player.playing) {
        stop();
    } else {
        play();
    }
}

void MIDIOutPlayer::record() {
    // Arming first is sound because finish, called by play, disarms only if the song was playing,
    // and in that case play is not called here.
    Player_arm_record_set(true);
    if (!model_state().player.playing) {
        play();
    }
}

void MIDIOutPlayer::update() {
    // This comes before finish, which commits the take and clears the recorder. In the frame that
    // ends a run, held notes thus still grow to their last length.
    grow_held_notes();
    finish();
}

void MIDIOutPlayer::notice_edit() {
    if (model_state().player.playing) {
        // A count and not a flag, so that an edit posted during a pass can be told from those
        // before it. If 5 were posted when the pass began and 6 are now, has_caught_up stays false
        // until another pass.
        edits_posted_.fetch_add(1, std::memory_order_release);
        pacer_.post();
    }
}

void MIDIOutPlayer::grow_held_notes() {
    if (model_state().player.playing && recorder_.has_held_notes()) {
        recorder_.grow_held_notes(position().clock_usec);
    }
}

// When `Player.playing` is clear, the song has been replaced since the run began, and what is left of that
// run must not move the new song's view or playhead.
void MIDIOutPlayer::finish() {
    // The exchange lets each end be handled once. As it is read before the pending entry, an ended
    // run has already left its last entry, and the next line uses that up.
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
    // Taken even when the song does not play, so that an entry left by an old run is dropped and
    // not shown in the next.
    const EntityId entry = pending_viewing_entry.exchange(0);
    if (model_state().player.playing) {
        view_entry(entry);
    }
}

void MIDIOutPlayer::shutdown() {
    // Without a run the thread falls back to the semaphore, where the post below reaches it. The
    // flag must be set before that post, or the thread could go back to waiting and wait_to_finish
    // would hang. A second call finds neither run nor thread and does nothing.
    end_run();
    if (playback_thread->is_started()) {
        shutdown_requested = true;
        playback_semaphore->post();
        playback_thread->wait_to_finish();
    }
}

int64_t MIDIOutPlayer::microseconds_into_main_play_page() const {
    // Position and has_passed come from one copy of the report, so a pass made in between cannot
    // mix the two.
    const PassReport pass = last_pass();
    const PlayPosition now = position_in(pass);
    return pass.has_passed ? saturating_sub(now.clock_usec, now.start_usec) : 0;
}

int64_t MIDIOutPlayer::playhead_ticks() const {
    const ModelState& song = model_state();
    return song.player.playing ? usec_to_ticks(song.editing_page, microseconds_into_main_play_page())
                               : song.player.playhead_start_ticks.get();
}

bool MIDIOutPlayer::has_caught_up() {
    // Only tries the lock, so the caller never waits for a pass. The lock also guards run_ and
    // edits_passed_, which the thread writes.
    const std::unique_lock lock(run_mutex_, std::try_to_lock);
    if (!lock) {
        return false; // amid a pass
    }
    const PassReport pass = last_pass();
    const bool edits_seen = edits_passed_ == edits_posted_.load(std::memory_order_acquire);
    // Without a run there is nothing to catch up with. With one, no stop may be pending, the last
    // pass must have seen every edit, and the next must not be due yet.
    return !run_ || (!stop_requested && edits_seen && pass.has_passed && pass.next_pass_usec > now_usec());
}

std::pair<int64_t, int64_t> MIDIOutPlayer::take_swept_ticks(EntityId page) {
    const std::scoped_lock lock(pass_report_mutex_);
    const auto found = std::ranges::find(swept_, page, &SweptTicks::page);
    // The stored end is exclusive and the returned one inclusive: 96 to 120 comes back as 96 and
    // 119. A page that was not swept gives 0 and -1, an empty range.
    const std::pair<int64_t, int64_t> ticks =
        found != swept_.end() ? std::pair(found->begin, found->end - 1) : std::pair<int64_t, int64_t>(0, -1);
    // Clears the ticks of all pages, not just those of the page asked for.
    swept_.clear();
    return ticks;
}

void MIDIOutPlayer::send_program_changes() {
    for (const Instrument& instrument : model_state().instruments) {
        server->program_change(channel_of(instrument), program_of(instrument));
    }
}

void MIDIOutPlayer::start_thread() {
    if (!playback_thread->is_started()) {
        // Still set from an earlier shutdown, the flag would end the new thread's loop before its
        // first wait.
        shutdown_requested = false;
        playback_thread->start(callable_mp(this, &MIDIOutPlayer::thread_main), Thread::PRIORITY_NORMAL);
    }
}

void MIDIOutPlayer::thread_main() {
    while (!shutdown_requested) {
        // The semaphore keeps a post that arrives during a run, so a start is not lost. The
        // shutdown flag is looked at only once run_playback has returned.
        playback_semaphore->wait();
        run_playback();
    }
}

// Resting outside the gate is what lets the main thread's edits through without a wait.
void MIDIOutPlayer::run_playback() {
    for (PassTry tried; (tried = try_pass()).run_goes_on;) {
        // A try that goes on without a time did not get the gate, so it is repeated shortly. One
        // with a time made its pass and rests until the next is due or a post arrives.
        if (tried.next_pass_usec) {
            pacer_.rest_until(*tried.next_pass_usec);
        } else {
            pacer_.pause(gate_retry_usec);
        }
    }
}

MIDIOutPlayer::PassTry MIDIOutPlayer::try_pass() {
    // Held for the whole pass, so that the main thread cannot replace or end the run in the middle
    // of it.
    const std::scoped_lock lock(run_mutex_);
    if (!run_) {
        return {};
    }
    const TryReadLock reading;
    if (!reading) {
        return {.run_goes_on = true};
    }
    // Read before the pass, so that the count can only be too low. Read afterwards, it could
    // include an edit that the pass had not seen.
    const uint64_t edits_posted = edits_posted_.load(std::memory_order_acquire);
    const int64_t clock_usec = now_usec();
    // The exchange uses the request up, and a stop skips the pass altogether, so no further events
    // are sent by it.
    const bool goes_on = !stop_requested.exchange(false) && run_->pass(clock_usec);
    edits_passed_ = edits_posted;
    {
        const std::scoped_lock lock(pass_report_mutex_);
        // This comes before close_run destroys the run, so the ticks of its last pass still reach
        // the main thread.
        run_->take_swept(swept_);
    }
    if (!goes_on) {
        close_run();
        return {};
    }
    const PlayPageState& main_page = run_->main_page();
    report_pass(
        {{main_page.page, main_page.start_usec, clock_usec}, run_->next_due_usec(), /*has_passed=*/true});
    if (const EntityId entry = run_->take_new_entry()) {
        // There is room for one entry. If the main thread has not fetched the previous one, the
        // newer replaces it and the view goes straight there.
        pending_viewing_entry = entry;
    }
    return {true, run_->next_due_usec()};
}

void MIDIOutPlayer::end_run() {
    // Waits for a pass under way to end. The post below then wakes the thread, which finds no run
    // and leaves its loop.
    const std::scoped_lock lock(run_mutex_);
    if (run_) {
        close_run();
        pacer_.post();
    }
}

// From here on a note still held keeps the length that it has now.
void MIDIOutPlayer::close_run() {
    // The caller holds run_mutex_. The flush needs the run and so comes before the reset.
    run_->flush();
    run_.reset();
    PassReport report = last_pass();
    report.position = position();
    // With both limits of the clamp in position_in at the same time, the position stays where the
    // run ended.
    report.next_pass_usec = report.position.clock_usec;
    report_pass(report);
    // Set last, so that whoever sees it also finds the final report.
    finished = true;
}

PlayPosition MIDIOutPlayer::position() const {
    return position_in(last_pass());
}

// Nothing moves the page's start before the next pass, which comes when the next event is due.
PlayPosition MIDIOutPlayer::position_in(const PassReport& pass) {
    PlayPosition now = pass.position;
    // After a pass at 1000 with the next due at 1500, a clock of 1300 gives 1300 and one of 1800
    // gives 1500. The max covers a due time before the pass, since clamp needs its upper limit not
    // to be below the lower.
    now.clock_usec = std::clamp(now_usec(), now.clock_usec, std::max(now.clock_usec, pass.next_pass_usec));
    return now;
}

MIDIOutPlayer::PassReport MIDIOutPlayer::last_pass() const {
    const std::scoped_lock lock(pass_report_mutex_);
    return pass_report_;
}

void MIDIOutPlayer::report_pass(const PassReport& report) {
    const std::scoped_lock lock(pass_report_mutex_);
    pass_report_ = report;
}

// A key that is let go after the input channel has changed still ends the note that it began.
void MIDIOutPlayer::process_midi_event(const Ref<InputEventMIDI>& event) {
    if (event.is_valid()) {
        const auto channel = saturating_cast<int32_t>(model_state().player.midi_input_channel.get());
        const int32_t pitch = event->get_pitch();
        const MIDIMessage message = event->get_message();
        // The pitch indexes input_key_channels_ below, so one outside the array is not treated as
        // a key.
        const bool is_key = pitch >= 0 && pitch < std::ssize(input_key_channels_) &&
                            (message == MIDI_MESSAGE_NOTE_ON || message == MIDI_MESSAGE_NOTE_OFF);
        if (!is_key) {
            event->set_channel(channel);
        } else if (message == MIDI_MESSAGE_NOTE_ON && event->get_velocity() > 0) {
            // Remembers the channel by pitch. If key 60 goes down on channel 2 and the input
            // channel then becomes 5, its release still goes to 2.
            event->set_channel(input_key_channels_[static_cast<size_t>(pitch)] = channel);
        } else {
            // A note on with velocity 0 is a release in MIDI and lands here too. The exchange
            // forgets the key, so a release without a press takes the current input channel.
            const int32_t began_on =
                std::exchange(input_key_channels_[static_cast<size_t>(pitch)], no_channel);
            event->set_channel(began_on != no_channel ? began_on : channel);
        }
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
    // Outside the condition, as input goes to the server whether or not it is recorded.
    server->process_input_event(event);
}

void MIDIOutPlayer::preview_note(int64_t channel, int64_t key, int64_t velocity) {
    // Ends the previous preview while its channel and key are still stored, as they are
    // overwritten below.
    stop_preview();
    auto* tree = Object::cast_to<SceneTree>(Engine::get_singleton()->get_main_loop());
    // Without a scene tree no timer could end the note, so none is begun.
    if (!tree) {
        return;
    }
    preview_channel = channel;
    preview_key = key;
    preview_velocity = velocity;
    // The timer also runs while the tree is paused and ignores the time scale, so the note lasts
    // one real second.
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
        // Disconnected so that the old timer cannot end the preview that comes next.
        preview_timer->disconnect("timeout", preview_note_off_callable);
        preview_timer.unref();
        preview_note_off();
    }
}

} // namespace wh
