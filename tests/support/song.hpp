// A song for tests to work on: a fixture, helpers that fill it, and a snapshot to compare whole songs by.
#pragma once

#include "editing/editing.hpp"

#include <algorithm>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace wh::test {

/// Collects the model's error reports, from any thread, for as long as it lives.
class ErrorLog {
public:
    ErrorLog() : previous_(hooks().log_error) {
        hooks().log_error = [this](const std::string& message) {
            const std::lock_guard lock(mutex_);
            messages_.push_back(message);
        };
    }
    ~ErrorLog() { hooks().log_error = previous_; }

    /// What was reported since the last call.
    std::vector<std::string> take() {
        const std::lock_guard lock(mutex_);
        return std::exchange(messages_, {});
    }

private:
    Hook<const std::string&> previous_;
    std::mutex mutex_;
    std::vector<std::string> messages_;
};

/// A new song: one page of 3072 ticks, viewed through its arrangement entry, one instrument in one stage
/// group, and no history. Hold one, or derive a fixture from it.
struct Song {
    Song() {
        // As the extension connects it.
        hooks().editing_notice_edit = stage_stack_notice_edit;
        reset_song_to_defaults();
        page = add_page();
        entry = page_arrangement_create(page);
        viewing_page_entry_set_unwrapped(entry);
        instrument = add_instrument(true);
        group = stage_groups_at(0);
        finish_song_load();
    }
    ~Song() {
        deinit();
        hooks().editing_notice_edit = nullptr;
    }

    /// For the first instrument on the editing page, unless told otherwise.
    EntityId add_note(int64_t song_pos, int64_t pitch = 60, int64_t length = 48, int64_t velocity = 100,
                      EntityId for_instrument = 0, EntityId on_page = 0) const {
        return InstrumentContents_notes_create_construct(for_instrument ? for_instrument : instrument,
                                                         on_page ? on_page : editing_page_get(), song_pos,
                                                         pitch, length, velocity, false, false, 0, 0);
    }

    EntityId add_selected_note(int64_t song_pos, int64_t pitch = 60, int64_t length = 48) const {
        const EntityId note = add_note(song_pos, pitch, length);
        InstrumentContents_selected_notes_append(instrument, editing_page_get(), note);
        return note;
    }

    EntityId add_change(EntityId lane, int64_t song_pos, int64_t value, EntityId on_page = 0) const {
        return ControlChangeGraphContents_changes_create_construct(
            lane, on_page ? on_page : editing_page_get(), song_pos, value, 0);
    }

    /// A page at the end of the arrangement.
    static EntityId append_page(int64_t length) {
        const EntityId added = add_page();
        Page_length_set(added, length);
        page_arrangement_create(added);
        return added;
    }

    /// The first instrument's row on the editing page, unless told otherwise.
    InstrumentContents& row(EntityId on_page = 0) const {
        return *find_instrument_contents(instrument, on_page ? on_page : editing_page_get());
    }

    /// See the function of that name below.
    void add_instruments_as_a_reader_does(int64_t count, bool group_each, bool all_selectable) const;

    ErrorLog errors;
    EntityId page = 0;
    EntityId entry = 0;
    EntityId instrument = 0;
    EntityId group = 0;
};

/// Makes the song `count` instruments in all, each in a stage group of its own or all in the first, with
/// only the groups' editing instruments selectable or all of them; each has a row on `page`. The instruments
/// are added as a file reader adds them, since adding them one by one would take most of a benchmark's run.
inline void add_instruments_as_a_reader_does(EntityId page, int64_t count, bool group_each,
                                             bool all_selectable) {
    {
        const WriteLock lock;
        ModelState& song = model_state();
        for (int64_t i = 1; i < count; ++i) {
            const EntityId added = song.instruments.push_back(new_record<Instrument>()).id;
            song.instrument_contents.push_back({added, page});
            if (group_each) {
                StageGroup& own = song.stage_groups.push_back(new_record<StageGroup>());
                own.editing_instrument = added;
                own.y_midi_note_begin = song.stage_groups.front().y_midi_note_begin.get();
                own.y_midi_note_end = song.stage_groups.front().y_midi_note_end.get();
                own.instruments.push_back(added);
            } else {
                song.stage_groups.front().instruments.push_back(added);
            }
        }
    }
    const SuppressRecording quietly;
    all_selectable_set_unwrapped(all_selectable);
    layout_stage_groups_from(0);
}

inline void Song::add_instruments_as_a_reader_does(int64_t count, bool group_each,
                                                   bool all_selectable) const {
    test::add_instruments_as_a_reader_does(page, count, group_each, all_selectable);
}

template <class Event>
std::vector<int64_t> positions(const ModelList<Event>& events) {
    std::vector<int64_t> result;
    for (const Event& event : events) {
        result.push_back(event.song_pos);
    }
    return result;
}

/// A page's tempo, time-signature and pitch-guide changes, each as its kind, position and value.
inline std::vector<std::string> tag_rows(EntityId id) {
    const Page& found = *find_page(id);
    std::vector<std::string> rows;
    const auto add = [&](const char* kind, int64_t song_pos, auto... value) {
        std::ostringstream row;
        row.precision(9); // enough to tell any two floats apart
        row << kind << " at " << song_pos;
        ((row << " " << value), ...);
        rows.push_back(row.str());
    };
    for (const TempoChange& change : found.tempo_changes) {
        add("tempo", change.song_pos, change.bpm.get());
    }
    for (const TimeSignatureChange& change : found.time_signature_changes) {
        add("metre", change.song_pos, change.num.get(), change.denom.get());
    }
    for (const PitchGuideChange& change : found.pitch_guide_changes) {
        add("guide", change.song_pos, change.pitch_guide.get());
    }
    return rows;
}

enum class SnapshotOf {
    Song,     ///< the tables with their ids, and the settings that belong to the song
    Undoable, ///< the part of that which undo restores, and the selections
};

class SnapshotWriter {
public:
    explicit SnapshotWriter(SnapshotOf scope) : scope_(scope) {
        const ModelState& song = model_state();
        write_settings(song);
        write_instruments(song);
        write_pages();
    }

    std::string text;

private:
    static std::string words(const auto&... values) {
        std::ostringstream out;
        out.precision(9);
        ((out << values << ' '), ...);
        return out.str();
    }

    void line(const auto&... values) { text += words(values...) + '\n'; }

    void write_ids(const char* label, const IdList& ids) {
        for (const EntityId id : ids) {
            line(label, id);
        }
    }

    // Undo may leave events at one position in another order, so those are listed by id.
    template <class Event>
    void write_track(EventTrack<Event> track) {
        std::vector<Event> events(track.events().begin(), track.events().end());
        std::ranges::sort(events, {}, [](const Event& e) { return std::pair(e.song_pos.get(), e.id); });
        line(" track of", track.source());
        for (const Event& event : events) {
            std::apply([&](auto... payload) { line("  event", event.id, "at", event.song_pos, payload...); },
                       EventTraits<Event>::payload(event));
        }
        if (scope_ == SnapshotOf::Undoable) {
            write_ids("  selected", track.selected());
            if constexpr (std::same_as<Event, Note>) {
                write_ids("  selected for velocity", track.owner().selected_notes_velocity_edit);
            }
        }
    }

    void write_settings(const ModelState& song) {
        const Grid& grid = song.grid;
        const DelayUnit& delay = song.synth.delay_unit;
        line("global", song.global_bpm, song.global_time_signature_num, song.global_time_signature_denom,
             song.global_pitch_guide);
        line("grid", grid.snap_on, grid.snap_denom, grid.triplet_on, grid.swing_on, grid.swing_for_denom,
             grid.swing_amount, grid.swing_amount_previously_adjusted_notes);
        line("mix", song.synth.master_volume, delay.amount, delay.feedback, delay.time);
        if (scope_ == SnapshotOf::Song) {
            line("ticks per beat", song.ticks_per_beat);
            line("view", song.viewing_page_entry, song.viewing_archived_page, song.editing_page);
        } else {
            line("input channel", song.player.midi_input_channel);
        }
    }

    void write_instruments(const ModelState& song) {
        for (const Instrument& each : song.instruments) {
            line("instrument", each.id, each.midi_channel, each.soundfont_bank, each.soundfont_program,
                 each.volume, each.pan, each.delay_send);
            if (scope_ == SnapshotOf::Song) {
                line(" solo", each.solo, "mute", each.mute);
            }
            for (const ControlChangeGraph& lane : each.control_change_graphs) {
                line(" lane", lane.id, lane.controller);
            }
        }
        for (const StageGroup& each : song.stage_groups) {
            line("group", each.id, each.editing_instrument, each.y_pos, each.y_midi_note_begin,
                 each.y_midi_note_end);
            write_ids(" member", each.instruments);
        }
    }

    void write_pages() {
        const ModelState& song = model_state();
        line("rows", song.instrument_contents.size(), song.control_change_graph_contents.size());
        for (const PageArrangeEntry& each : song.page_arrangement) {
            line("entry", each.id, each.page, each.skip);
        }
        for (const Page& each : song.pages) {
            line("page", each.id, each.name.value_or(""), each.length, each.intro_length, each.outro_length,
                 each.archived);
            for_each_track(each.id, [this](auto track) { write_track(track); });
        }
    }

    SnapshotOf scope_;
};

/// The song as lines of text, so that EXPECT_EQ shows where two differ.
inline std::string snapshot(SnapshotOf scope = SnapshotOf::Song) {
    return SnapshotWriter(scope).text;
}

} // namespace wh::test
