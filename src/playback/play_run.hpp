// One run of playback, from play to its end: pages, loops, the arrangement, notes, controllers and the beat.
//
// It has no thread and no clock of its own; whoever owns it calls `pass` with the time. Between passes it
// keeps only ids and, for each page that sounds, the first tick that is still to come. So whatever is edited
// in the meantime, the next pass plays the song as it is then, and no tick twice.
#pragma once

#include "model/model.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace wh {

class MIDIOutServer;

struct PlayPageState {
    EntityId page = 0;
    /// The clock's value at the page's time 0.
    int64_t start_usec = 0;
    /// Events before this position have had their turn.
    int64_t next_tick = 0;
};

/// A page that sounds beside the main one: the next page's intro or an earlier page's outro.
struct PlayOverlapState : PlayPageState {
    /// The clock's value at which it is dropped.
    int64_t end_usec = 0;
};

struct PendingNoteOff {
    EntityId note = 0;
    RecordKey row;
    int64_t channel = 0;
    int64_t key = 0;
    int64_t velocity = 0;
};

/// The ticks of a page that passes have swept, from `begin` up to but not including `end`: where they may
/// have started notes.
struct SweptTicks {
    EntityId page = 0;
    int64_t begin = 0;
    int64_t end = 0;
};

/// Widens the span of the same page in `into`, or adds one.
void add_swept(const SweptTicks& span, std::vector<SweptTicks>& into);

/// Off the main thread, `pass` and `flush` need the reader side of the gate.
class PlayRun {
public:
    /// Plays `page` from the playhead, or from the count-in before it, as from when the clock read
    /// `start_usec`. Main thread.
    PlayRun(MIDIOutServer& server, EntityId page, int64_t start_usec);

    /// Sends what has come due by `now_usec`, which must not go back, nor lie before the start. False once
    /// the song has ended.
    bool pass(int64_t now_usec);

    /// Ends every note that still sounds, also those that a sustain lane holds.
    void flush();

    /// Before the first pass, where that will start.
    const PlayPageState& main_page() const { return main_state; }

    /// The clock's value at the next event or click, as far as the last pass could see.
    int64_t next_due_usec() const { return next_due_usec_; }

    /// The entry that the arrangement has moved on to since the last call, or 0.
    EntityId take_new_entry();

    /// Adds the ticks that the passes since the last call have swept, a page's in one span, to `into`.
    void take_swept(std::vector<SweptTicks>& into);

private:
    bool has_started() const { return clock_usec >= 0; }
    void seek(const Page& page, int64_t ticks);
    void start_pre_roll(const Page& page);
    void drop_ended_overlaps();

    /// Where the main page stops, and what follows there.
    struct PageEnd {
        enum class Then { Stop, Repeat, Advance };
        int64_t ticks = 0;
        Then then = Then::Stop;
        /// When it advances.
        const PageArrangeEntry* next = nullptr;
        /// When it repeats.
        int64_t repeat_from = 0;
    };

    /// False once the run has ended.
    bool follow_page_ends();
    PageEnd page_end(const Page& page) const;
    bool advance(const Page& page, const PageArrangeEntry& next);
    void catch_up(const Page& page, int64_t ticks);
    bool has_reached(const Page& page, int64_t ticks) const;
    /// A tick that the main page has yet to reach counts as an event.
    void expect_tick(const Page& page, int64_t ticks);
    void expect(int64_t due_usec);

    void send_due_note_offs(int64_t until_usec);
    void send_note_off(const PendingNoteOff& pending);
    void signal_beat();
    /// Of the main page, then the intro, then the outros.
    void send_due_events(int64_t until_usec);
    void send_page_events(PlayPageState& state, int64_t until_usec);
    void start_note(const PlayPageState& state, const Page& page, const Instrument& instrument, Note& note);
    void send_change(const Instrument& instrument, const ControlChangeGraph& lane,
                     const ControlChange& change);

    MIDIOutServer& server_;
    /// -1 before the first pass.
    int64_t clock_usec = -1;
    int64_t start_usec_ = 0;
    int64_t start_ticks_ = 0;
    int64_t next_due_usec_ = 0;
    int64_t last_beat = -1;
    bool inner_loop_at_start = false;
    EntityId new_entry_ = 0;

    PlayPageState main_state;
    std::optional<PlayOverlapState> pre_roll_state;
    std::vector<PlayOverlapState> finishing_states;
    /// By the clock's value; equal times keep their order of arrival.
    std::multimap<int64_t, PendingNoteOff> note_off_queue;
    /// Since the last `take_swept`: one span for each page, each as wide as all that was swept of it.
    std::vector<SweptTicks> swept_;
    /// The channels whose sustain pedal a lane has left down.
    std::set<int64_t> sustained_channels_;
};

} // namespace wh
