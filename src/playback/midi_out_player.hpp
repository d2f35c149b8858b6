// The transport: starts and ends playback on a thread of its own, records MIDI input and previews notes.
// Every public method is for the main thread, which may hold the writer side of the song's gate meanwhile.
#pragma once

#include "model/types.hpp"
#include "playback/recorder.hpp"

#include <godot_cpp/classes/input_event_midi.hpp>
#include <godot_cpp/classes/mutex.hpp>
#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/scene_tree_timer.hpp>
#include <godot_cpp/classes/semaphore.hpp>
#include <godot_cpp/classes/thread.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/callable.hpp>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

namespace wh {

class MIDIOutServer;
class Pacer;
class PlayRun;

class MIDIOutPlayer : public godot::Object {
    GDCLASS(MIDIOutPlayer, godot::Object)

public:
    /// Starts the playback thread, which sleeps until the first play.
    MIDIOutPlayer();
    ~MIDIOutPlayer() override;

    /// Plays from the playhead of the viewed page. A run in progress is ended and finished first.
    void play();
    /// Asks for the run to end and does not wait: `Player.playing` is cleared by a later update.
    void stop();
    void toggle_play();
    /// Arms recording, and plays unless already playing.
    void record();

    /// Once a frame: grows the notes being recorded, moves the view to the playing entry and, once a run has
    /// ended, commits the take and puts the view and the playhead back.
    void update();

    /// Ends the run and the playback thread.
    void shutdown();

    /// Negative before the page's tick 0. Takes no lock.
    int64_t microseconds_into_main_play_page() const;

    /// On the editing page: where the run has got to, or else where the next one starts.
    int64_t playhead_ticks() const;

    /// Moves the event to the song's input channel, then does what record_input_event does.
    void process_midi_event(const godot::Ref<godot::InputEventMIDI>& event);
    /// Records the event if a take is running, and passes it on to MIDI output.
    void record_input_event(const godot::Ref<godot::InputEventMIDI>& event);

    /// Sounds a note for one second, or until the next preview or play.
    void preview_note(int64_t channel, int64_t key, int64_t velocity);
    void preview_note_off();
    void stop_preview();

    /// Linked at start-up, before the first play.
    MIDIOutServer* server = nullptr;

protected:
    static void _bind_methods();

private:
    void finish();
    void follow_playing_entry();
    void send_program_changes();
    PlayPosition position();

    void start_thread();
    void thread_main();
    void run_playback(Pacer& pacer);
    /// Makes a pass if the gate is open. Returns when the next one is due, or nothing once the run is over.
    std::optional<int64_t> try_pass();

    /// Off the main thread these need the reader side of the gate. The first needs `run_mutex_` and a run.
    void make_pass();
    void end_run();

    // Hand-over between the two threads; all atomic.
    std::atomic<bool> stop_requested = false;
    std::atomic<bool> shutdown_requested = false;
    std::atomic<bool> finished = false;
    /// The entry that the run has moved on to and the view has not followed yet, or 0.
    std::atomic<EntityId> pending_viewing_entry = 0;
    std::atomic<int64_t> usec_into_page = 0;

    godot::Ref<godot::Thread> playback_thread;
    godot::Ref<godot::Semaphore> playback_semaphore;

    /// Recursive; guards the next two. The playback thread holds it for one pass and never waits for the
    /// gate, so the main thread can always take it and end a run itself.
    godot::Ref<godot::Mutex> run_mutex_;
    /// Null between runs.
    std::unique_ptr<PlayRun> run_;
    /// Where the last pass stood; it outlasts the run until the finish step.
    PlayPosition position_;

    Recorder recorder_;

    godot::Ref<godot::SceneTreeTimer> preview_timer;
    godot::Callable preview_note_off_callable;
    int64_t preview_channel = 0;
    int64_t preview_key = 0;
    int64_t preview_velocity = 0;
};

/// The singleton; null before the extension is initialised and after it is terminated.
inline MIDIOutPlayer* midi_out_player = nullptr;

} // namespace wh
