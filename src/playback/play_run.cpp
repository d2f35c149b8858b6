#include "playback/play_run.hpp"

#include "common/midi_message.hpp"
#include "editing/arithmetic.hpp"
#include "editing/instruments.hpp"
#include "editing/musical_time.hpp"
#include "playback/instrument_midi.hpp"
#include "playback/midi_out_server.hpp"

#include <algorithm>
#include <utility>

namespace wh {

namespace {

constexpr int64_t count_in_beats = 4;

/// Bounds the search for a tick, whatever the tempo. At an ordinary one it lies ninety years out.
constexpr int64_t farthest_tick = int64_t{1} << 40;

int64_t clock_at(const PlayPageState& state, const Page& page, int64_t ticks) {
    return saturating_add(state.start_usec, page_ticks_to_usec(page, ticks));
}

/// The first tick from the state's next one that is not yet due at `clock_usec`. It gallops over the tempo
/// map because `usec_to_ticks` is too coarse to agree with the times of the events.
int64_t first_tick_after(const PlayPageState& state, const Page& page, int64_t clock_usec) {
    int64_t tick = state.next_tick;
    for (int64_t step = 1; step > 0 && tick < farthest_tick;) {
        if (clock_at(state, page, tick + step - 1) <= clock_usec) {
            tick += step;
            step = std::min(2 * step, farthest_tick);
        } else {
            step /= 2;
        }
    }
    return tick;
}

/// Calls `send` for the events from `begin` up to `end`, and returns the position of the one after them.
template <class Event>
int64_t send_between(ModelList<Event>& events, int64_t begin, int64_t end, auto send) {
    for (size_t i = first_at_or_after(events, begin); i < events.size(); ++i) {
        if (events[i].song_pos >= end) {
            return events[i].song_pos;
        }
        send(events[i]);
    }
    return farthest_tick;
}

/// A beat before tick 0 begins one tick late.
int64_t beat_at(int64_t ticks) {
    return saturating_sub(ticks / usable_ticks_per_beat(), ticks < 0 ? 1 : 0);
}

int64_t first_tick_of(int64_t beat) {
    return saturating_add(saturating_mul(beat, usable_ticks_per_beat()), beat < 0 ? 1 : 0);
}

int64_t outro_end(const Page& page) {
    return saturating_add(page.length, page.outro_length);
}

bool inner_loop_lies_ahead() {
    const Player& player = model_state().player;
    return player.inner_loop_end_ticks != player.inner_loop_start_ticks &&
           player.playhead_start_ticks < player.inner_loop_end_ticks;
}

bool in_single_page_mode() {
    const Player& player = model_state().player;
    return inner_loop_lies_ahead() || player.playing_arrange_entry == 0 || player.solo_page;
}

/// A page of length 0, as a split in its intro leaves, takes none; nor does a short one at the fastest tempo.
bool takes_time(const Page& page, int64_t from_ticks, int64_t to_ticks) {
    return page_ticks_to_usec(page, to_ticks) > page_ticks_to_usec(page, from_ticks);
}

/// Whether moving on from the page before `next` would never reach a page that takes time: only around a
/// looped arrangement whose every entry that plays takes none.
bool arrangement_lap_takes_no_time(const PageArrangeEntry& next) {
    const auto takes_no_time = [](const PageArrangeEntry& entry) {
        const Page* page = try_find<Page>(entry.page);
        return entry.skip || !page || !takes_time(*page, 0, page->length);
    };
    return takes_no_time(next) && model_state().player.loop &&
           std::ranges::all_of(model_state().page_arrangement, takes_no_time);
}

const PageArrangeEntry* player_next_arrange_entry() {
    const ModelState& song = model_state();
    const auto& entries = song.page_arrangement;
    const auto is_played = [](const PageArrangeEntry& entry) { return !entry.skip; };
    const size_t after =
        std::min(index_of_id(entries, song.player.playing_arrange_entry) + 1, entries.size());
    const PageArrangeEntry* next = std::find_if(entries.begin() + after, entries.end(), is_played);
    if (next == entries.end() && song.player.loop) {
        next = std::find_if(entries.begin(), entries.end(), is_played);
    }
    return next == entries.end() ? nullptr : next;
}

/// Looks in the row that it was started from before searching the whole song.
Note* find_sounding_note(const PendingNoteOff& pending) {
    InstrumentContents* row = try_find_instrument_contents(pending.row.id, pending.row.page_id);
    Note* note = row ? find_in(row->notes, pending.note) : nullptr;
    return note ? note : try_find_note(pending.note);
}

} // namespace

void add_swept(const SweptTicks& span, std::vector<SweptTicks>& into) {
    const auto same = std::ranges::find(into, span.page, &SweptTicks::page);
    if (same == into.end()) {
        into.push_back(span);
    } else {
        same->begin = std::min(same->begin, span.begin);
        same->end = std::max(same->end, span.end);
    }
}

PlayRun::PlayRun(MIDIOutServer& server, EntityId page, int64_t start_usec)
    : server_(server), start_usec_(start_usec), main_state{.page = page} {
    const Player& player = model_state().player;
    inner_loop_at_start = inner_loop_lies_ahead();
    const int64_t count_in =
        player.arm_record && player.count_in ? count_in_beats * usable_ticks_per_beat() : 0;
    start_ticks_ = saturating_sub(player.playhead_start_ticks, count_in);
    if (const Page* found = try_find<Page>(page)) {
        main_state = {page, saturating_sub(start_usec, page_ticks_to_usec(*found, start_ticks_)),
                      start_ticks_};
    }
}

bool PlayRun::pass(int64_t now_usec) {
    const Page* page = try_find<Page>(main_state.page);
    if (!page) {
        return false;
    }
    next_due_usec_ = highest_int64;
    if (!has_started()) {
        clock_usec = start_usec_;
        seek(*page, start_ticks_);
    }
    clock_usec = now_usec;
    if (!follow_page_ends()) {
        return false;
    }

    // Note-offs go first, so that a key can end and start again on one tick.
    send_due_note_offs(clock_usec);
    signal_beat();
    send_due_events(clock_usec);
    drop_ended_overlaps();
    if (!note_off_queue.empty()) {
        expect(note_off_queue.begin()->first);
    }
    return true;
}

void PlayRun::flush() {
    for (const auto& [off_usec, pending] : std::exchange(note_off_queue, {})) {
        send_note_off(pending);
    }
    for (const int64_t channel : std::exchange(sustained_channels_, {})) {
        server_.channel_control_change(channel, sustain_controller, 0);
    }
}

EntityId PlayRun::take_new_entry() {
    return std::exchange(new_entry_, 0);
}

void PlayRun::take_swept(std::vector<SweptTicks>& into) {
    for (const SweptTicks& span : swept_) {
        add_swept(span, into);
    }
    swept_.clear();
}

void PlayRun::seek(const Page& page, int64_t ticks) {
    server_.reset_controllers();
    main_state = {page.id, saturating_sub(clock_usec, page_ticks_to_usec(page, ticks)), ticks};
    // A seek onto a beat signals that beat; one between beats waits for the next.
    last_beat = saturating_sub(beat_at(ticks), ticks % usable_ticks_per_beat() == 0 ? 1 : 0);
    pre_roll_state.reset();
    if (!in_single_page_mode()) {
        start_pre_roll(page);
    }
}

// The next page's tick 0 falls on the end of this one, and there the main state takes it over.
void PlayRun::start_pre_roll(const Page& page) {
    const PageArrangeEntry* next = player_next_arrange_entry();
    const Page* next_page = next ? try_find<Page>(next->page) : nullptr;
    if (!next_page || next_page->intro_length == 0) {
        return;
    }
    const int64_t end_usec = clock_at(main_state, page, page.length);
    PlayPageState intro{next_page->id, saturating_sub(end_usec, page_ticks_to_usec(*next_page, 0)),
                        -farthest_tick};
    intro.next_tick = first_tick_after(intro, *next_page, clock_usec - 1);
    pre_roll_state = {intro, end_usec};
}

void PlayRun::drop_ended_overlaps() {
    const auto has_ended = [this](const PlayOverlapState& state) { return clock_usec >= state.end_usec; };
    std::erase_if(finishing_states, has_ended);
    if (pre_roll_state && has_ended(*pre_roll_state)) {
        pre_roll_state.reset();
    }
}

// A page that takes no time ends where it begins, so that one pass may meet several ends. Each page that it
// moves on to takes time, or lies on the way to one that does, so it comes to an end that lies ahead.
bool PlayRun::follow_page_ends() {
    for (const Page* page = try_find<Page>(main_state.page); page; page = try_find<Page>(main_state.page)) {
        const PageEnd end = page_end(*page);
        if (!has_reached(*page, end.ticks)) {
            expect_tick(*page, end.ticks);
            return true;
        }
        switch (end.then) {
        case PageEnd::Then::Advance:
            if (!advance(*page, *end.next)) {
                return false;
            }
            break;
        case PageEnd::Then::Repeat:
            catch_up(*page, end.ticks);
            seek(*page, end.repeat_from);
            break;
        case PageEnd::Then::Stop:
            return false;
        }
    }
    return false;
}

// A loop that takes no time would start again on every pass, and never let the clock reach anything else:
// such a page, or arrangement, plays once.
PlayRun::PageEnd PlayRun::page_end(const Page& page) const {
    if (!in_single_page_mode()) {
        const PageArrangeEntry* next = player_next_arrange_entry();
        return next && !arrangement_lap_takes_no_time(*next)
                   ? PageEnd{page.length.get(), PageEnd::Then::Advance, next}
                   : PageEnd{outro_end(page)};
    }
    const Player& player = model_state().player;
    const int64_t inner_start = player.inner_loop_start_ticks;
    const int64_t inner_end = player.inner_loop_end_ticks;
    // An inner loop that was cleared during the run would otherwise restart on every pass.
    if (inner_loop_at_start && inner_start < inner_end && takes_time(page, inner_start, inner_end)) {
        return {inner_end, PageEnd::Then::Repeat, nullptr, inner_start};
    }
    return player.loop && takes_time(page, 0, page.length) ? PageEnd{page.length.get(), PageEnd::Then::Repeat}
                                                           : PageEnd{outro_end(page)};
}

bool PlayRun::advance(const Page& page, const PageArrangeEntry& next) {
    const Page* next_page = try_find<Page>(next.page);
    if (!next_page) {
        return false;
    }
    catch_up(page, page.length);
    model_state().player.playing_arrange_entry = new_entry_ = next.id;
    if (page.outro_length > 0) {
        finishing_states.push_back({main_state, clock_at(main_state, page, outro_end(page))});
    }
    seek(*next_page, 0);
    return true;
}

// A pass that comes late would jump away from the last notes before `ticks` without playing them.
void PlayRun::catch_up(const Page& page, int64_t ticks) {
    const int64_t last_usec = saturating_sub(clock_at(main_state, page, ticks), 1);
    send_due_note_offs(last_usec);
    send_due_events(last_usec);
}

bool PlayRun::has_reached(const Page& page, int64_t ticks) const {
    return clock_usec >= clock_at(main_state, page, ticks);
}

void PlayRun::expect_tick(const Page& page, int64_t ticks) {
    if (const int64_t due_usec = clock_at(main_state, page, ticks); due_usec > clock_usec) {
        expect(due_usec);
    }
}

void PlayRun::expect(int64_t due_usec) {
    next_due_usec_ = std::min(next_due_usec_, due_usec);
}

void PlayRun::send_due_note_offs(int64_t until_usec) {
    while (!note_off_queue.empty() && note_off_queue.begin()->first <= until_usec) {
        send_note_off(note_off_queue.begin()->second);
        note_off_queue.erase(note_off_queue.begin());
    }
}

void PlayRun::send_note_off(const PendingNoteOff& pending) {
    if (Note* note = find_sounding_note(pending)) {
        note_set_playing_direct(*note, false);
    }
    server_.note_off(pending.channel, pending.key, pending.velocity);
}

void PlayRun::signal_beat() {
    Player& player = model_state().player;
    const Page& page = *find_page(main_state.page);
    const int64_t beat = beat_at(usec_to_ticks(page.id, saturating_sub(clock_usec, main_state.start_usec)));
    if (beat > last_beat) {
        last_beat = beat;
        if (player.metronome) {
            player.signal_play_metronome = true;
        }
    }
    if (player.metronome) {
        expect_tick(page, first_tick_of(saturating_add(last_beat, 1)));
    }
}

void PlayRun::send_due_events(int64_t until_usec) {
    const auto send_overlap = [&](PlayOverlapState& state) {
        send_page_events(state, std::min(until_usec, saturating_sub(state.end_usec, 1)));
    };
    send_page_events(main_state, until_usec);
    if (pre_roll_state) {
        send_overlap(*pre_roll_state);
    }
    std::ranges::for_each(finishing_states, send_overlap);
}

void PlayRun::send_page_events(PlayPageState& state, int64_t until_usec) {
    const Page* page = try_find<Page>(state.page);
    if (!page) {
        return;
    }
    const int64_t begin = state.next_tick;
    state.next_tick = first_tick_after(state, *page, until_usec);
    if (state.next_tick > begin) {
        add_swept({page->id, begin, state.next_tick}, swept_);
    }
    int64_t upcoming = farthest_tick;
    const auto send_due = [&](auto& events, auto send) {
        upcoming = std::min(upcoming, send_between(events, begin, state.next_tick, send));
    };

    const bool any_solo = any_instrument_is_soloed();
    for (const Instrument& instrument : model_state().instruments) {
        if (instrument.mute || (any_solo && !instrument.solo)) {
            continue;
        }
        if (InstrumentContents* row = try_find_instrument_contents(instrument.id, page->id)) {
            send_due(row->notes, [&](Note& note) { start_note(state, *page, instrument, note); });
        }
        for (const ControlChangeGraph& lane : instrument.control_change_graphs) {
            if (ControlChangeGraphContents* row = try_find_control_change_graph_contents(lane.id, page->id)) {
                send_due(row->changes,
                         [&](const ControlChange& change) { send_change(instrument, lane, change); });
            }
        }
    }
    expect(clock_at(state, *page, upcoming));
}

void PlayRun::start_note(const PlayPageState& state, const Page& page, const Instrument& instrument,
                         Note& note) {
    // The main thread may change these at any moment, and the note-off has to match the note-on.
    const PendingNoteOff pending{
        note.id, {instrument.id, page.id}, channel_of(instrument), note.pitch, note.velocity};
    note_set_started_playing_direct(note, true);
    note_set_playing_direct(note, true);
    server_.note_on(pending.channel, pending.key, pending.velocity);
    note_off_queue.emplace(clock_at(state, page, saturating_add(note.song_pos, note.length)), pending);
}

void PlayRun::send_change(const Instrument& instrument, const ControlChangeGraph& lane,
                          const ControlChange& change) {
    const uint64_t controller = lane.controller;
    const int64_t channel = channel_of(instrument);
    const int64_t value = change.value;
    if (controller == pitch_wheel_controller) {
        server_.channel_pitch_wheel(channel, lane_value_to_pitch_wheel(value));
    } else {
        server_.channel_control_change(channel, static_cast<int64_t>(controller), value);
    }
    if (controller == sustain_controller && value >= pedal_threshold) {
        sustained_channels_.insert(channel);
    } else if (controller == sustain_controller) {
        sustained_channels_.erase(channel);
    }
}

} // namespace wh
