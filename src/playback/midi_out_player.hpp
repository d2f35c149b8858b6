// The transport: starts and ends playback, records MIDI input and previews notes. Every public method is for
// the main thread, which may hold the writer side of the song's gate meanwhile.
//
// Playback runs on a thread of its own, which alone makes the passes of a run and rests between them. The
// main thread only reads where the last pass stood, wakes the thread for what it changes, and may end a run
// itself.
#pragma once

#include "model/records.hpp"
#include "model/types.hpp"
#include "playback/pacer.hpp"
#include "playback/play_run.hpp"
#include "playback/recorder.hpp"

#include <godot_cpp/classes/input_event_midi.hpp>
#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/classes/scene_tree_timer.hpp>
#include <godot_cpp/classes/semaphore.hpp>
#include <godot_cpp/classes/thread.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/callable.hpp>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace wh {

class MIDIOutServer;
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

    /// After every edit: a run that is going plays the song as it is now from its next pass on.
    void notice_edit();

    /// Ends the run and the playback thread.
    void shutdown();

    /// Where the run has got to on its page: negative before tick 0, and 0 before the run's first pass.
    int64_t microseconds_into_main_play_page() const;

    /// On the editing page: where the run has got to, or else where the next one starts.
    int64_t playhead_ticks() const;

    /// Whether the run, if there is one, has sent all that was due by the clock's present value and rests
    /// until its next event, so that nothing changes until the clock moves on or the song is edited.
    bool has_caught_up();

    /// The ticks of the page that playback has swept, and so where it may have started notes, since the
    /// last call, from `first` to `last`; none if `last` lies before `first`. Forgets those of other pages.
    std::pair<int64_t, int64_t> take_swept_ticks(EntityId page);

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
    void grow_held_notes();
    void finish();
    void follow_playing_entry();
    void send_program_changes();

    /// Where the run has got to: the last pass's page, at the present time but no later than the next pass.
    PlayPosition position() const;

    /// What each pass leaves for the main thread.
    struct PassReport {
        PlayPosition position;
        /// Until then the position holds.
        int64_t next_pass_usec = 0;
        bool has_passed = false;
    };
    PassReport last_pass() const;
    void report_pass(const PassReport& report);
    static PlayPosition position_in(const PassReport& pass);

    void start_thread();
    void thread_main();
    void run_playback();
    struct PassTry {
        bool run_goes_on = false;
        /// None when a writer held the gate, so that no pass could be made.
        std::optional<int64_t> next_pass_usec;
    };
    PassTry try_pass();
    /// Main thread: ends the run that is going, if any, at once.
    void end_run();
    /// Needs `run_mutex_` and a run, and off the main thread the reader side of the gate.
    void close_run();

    // Hand-over between the two threads; all atomic.
    std::atomic<bool> stop_requested = false;
    std::atomic<bool> shutdown_requested = false;
    std::atomic<bool> finished = false;
    /// How many edits have been posted to a run; main thread.
    std::atomic<uint64_t> edits_posted_ = 0;
    /// Of those, how many the last pass had seen; guarded by `run_mutex_`.
    uint64_t edits_passed_ = 0;
    /// The entry that the run has moved on to and the view has not followed yet, or 0.
    std::atomic<EntityId> pending_viewing_entry = 0;

    godot::Ref<godot::Thread> playback_thread;
    /// Posted once per play and by shutdown; the thread waits on it between runs.
    godot::Ref<godot::Semaphore> playback_semaphore;
    /// The thread rests here between the passes of a run; the main thread posts to it what the run must see.
    Pacer pacer_;

    /// Guards `run_`. The playback thread holds it for a pass and never waits for the gate meanwhile, so the
    /// main thread can always take it and end a run itself.
    std::mutex run_mutex_;
    /// Null between runs.
    std::unique_ptr<PlayRun> run_;

    mutable std::mutex pass_report_mutex_;
    /// Outlasts the run until the finish step.
    PassReport pass_report_;
    /// Of all runs since `take_swept_ticks`; guarded by `pass_report_mutex_`.
    std::vector<SweptTicks> swept_;

    Recorder recorder_;
    /// By pitch: the channel that the MIDI input's note-on of a key still held went to.
    static constexpr int32_t no_channel = -1;
    std::array<int32_t, midi_key_count> input_key_channels_ = [] {
        std::array<int32_t, midi_key_count> channels;
        channels.fill(no_channel);
        return channels;
    }();

    godot::Ref<godot::SceneTreeTimer> preview_timer;
    godot::Callable preview_note_off_callable;
    int64_t preview_channel = 0;
    int64_t preview_key = 0;
    int64_t preview_velocity = 0;
};

/// The singleton; null before the extension is initialised and after it is terminated.
inline MIDIOutPlayer* midi_out_player = nullptr;

} // namespace wh
