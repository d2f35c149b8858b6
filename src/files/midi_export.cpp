#include "files/midi_export.hpp"

#include "editing/editing.hpp"
#include "files/midi_format.hpp"
#include "model/model.hpp"
#include "playback/instrument_midi.hpp"

#include <godot_cpp/variant/utility_functions.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <utility>
#include <vector>

using namespace godot;

namespace wh {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int64_t simultaneous_tracks_format = 1;
constexpr size_t max_instrument_tracks = std::numeric_limits<uint16_t>::max() - 1;
constexpr int64_t max_quantity = (1 << midi::max_quantity_size * data_byte_bits) - 1;
constexpr int64_t max_usec_per_quarter = (1 << midi::tempo_size * CHAR_BIT) - 1;
constexpr int64_t max_beats_per_bar = std::numeric_limits<uint8_t>::max();
constexpr int64_t quarter_note = 4;

void put_big_endian(Bytes& bytes, int64_t value, size_t size) {
    while (size-- > 0) {
        bytes.push_back(static_cast<uint8_t>(value >> size * CHAR_BIT));
    }
}

void put_data_byte(Bytes& bytes, int64_t value) {
    bytes.push_back(static_cast<uint8_t>(value & data_byte_mask));
}

void put_quantity(Bytes& bytes, int64_t value) {
    value = std::clamp<int64_t>(value, 0, max_quantity);
    for (int shift = (midi::max_quantity_size - 1) * data_byte_bits; shift > 0; shift -= data_byte_bits) {
        if (value >> shift != 0) {
            bytes.push_back(static_cast<uint8_t>(value >> shift | midi::high_bit));
        }
    }
    put_data_byte(bytes, value);
}

void put_chunk(Bytes& file, std::string_view tag, const Bytes& body) {
    file.insert(file.end(), tag.begin(), tag.end());
    put_big_endian(file, std::ssize(body), sizeof(uint32_t));
    file.insert(file.end(), body.begin(), body.end());
}

void put_track(Bytes& file, Bytes events) {
    events.insert(events.end(), {0, midi::meta_event, midi::meta_end_of_track, 0});
    put_chunk(file, midi::track_tag, events);
}

/// Turns the song's ticks into the file's.
struct Timeline {
    int64_t start = 0; ///< The song's tick that becomes the file's tick 0.
    int64_t ticks_per_beat = usable_ticks_per_beat();
    int64_t division = std::min(ticks_per_beat, midi::max_division);

    int64_t file_tick(int64_t song_tick) const {
        return saturating_mul(saturating_sub(song_tick, start), division) / ticks_per_beat;
    }
};

int64_t earliest_tick(std::span<const Instrument> instruments) {
    int64_t earliest = 0;
    for (const Instrument& instrument : instruments) {
        InstrumentEventCursor cursor;
        if (instrument_event_cursor_next(instrument_event_cursor_init(cursor, instrument))) {
            earliest = std::min(earliest, cursor.tick);
        }
    }
    return earliest;
}

bool plays_drums(const Instrument& instrument) {
    return instrument.soundfont_bank == percussion_bank;
}

/// Finds a channel in the file for each instrument. Other programs play drums on the drum channel, and play
/// whatever is on it as drums: drum kits go there, and what else the song has there moves to a free channel.
class ChannelMap {
public:
    explicit ChannelMap(std::span<const Instrument> instruments) {
        users_[percussion_channel] = std::numeric_limits<size_t>::max();
        for (const Instrument& instrument : instruments) {
            if (keeps_channel(instrument)) {
                ++users_[instrument.midi_channel];
            }
        }
    }

    uint8_t file_channel(const Instrument& instrument) {
        if (plays_drums(instrument)) {
            return percussion_channel;
        }
        const uint64_t channel = instrument.midi_channel;
        if (keeps_channel(instrument)) {
            return static_cast<uint8_t>(channel);
        }
        if (!moved_.contains(channel)) {
            const auto least_used = std::ranges::min_element(users_);
            const bool shared = *least_used > 0;
            ++*least_used;
            moved_[channel] = static_cast<uint8_t>(least_used - users_.begin());
            if (channel >= message_channel_count) {
                UtilityFunctions::push_error("A MIDI file has no channel ", channel,
                                             "; it is written on channel ", int64_t{moved_[channel]});
            } else if (shared) {
                UtilityFunctions::push_error(
                    "A MIDI file keeps channel ", channel, " for drums, and no other is free; ",
                    "its instrument is written on channel ", int64_t{moved_[channel]});
            }
        }
        return moved_[channel];
    }

private:
    static bool keeps_channel(const Instrument& instrument) {
        return !plays_drums(instrument) && instrument.midi_channel < message_channel_count &&
               instrument.midi_channel != percussion_channel;
    }

    std::array<size_t, message_channel_count> users_{};
    std::map<uint64_t, uint8_t> moved_;
};

/// The events of one channel, which have to be given in ascending time.
///
/// A reader hears a key of a channel as one sound: a strike ends what the key sounded since an earlier
/// tick, and a release ends every strike that sounds. So a note still sounding is released where its key is
/// struck again, and a note of no length is struck and released before any other strike of its key at its
/// tick, so that its release ends no other note.
class TrackWriter {
public:
    explicit TrackWriter(uint8_t channel) : channel_(channel) {}

    void event(int64_t time, MidiStatus kind, std::initializer_list<int64_t> data) {
        release_notes_until(time);
        put_event(time, kind, data);
    }

    void note(int64_t start, int64_t end, int64_t key, int64_t velocity) {
        release_notes_until(start);
        const size_t key_index = static_cast<size_t>(key & data_byte_mask);
        release_earlier_strikes(key_index, start);
        if (end <= start) {
            return instant_note(start, key, velocity);
        }
        FirstStrike& first = first_strikes_[key_index];
        if (!first || first->time != start) {
            first = {start, bytes_.size() + quantity_size(start - last_time_)};
        }
        put_event(start, MidiStatus::NoteOn, {key, velocity});
        const size_t index = note_offs_.size();
        note_offs_.push_back({start, key, velocity});
        due_.emplace(end, index);
        sounding_[key_index].push_back(index);
    }

    Bytes finish() {
        release_notes_until(highest_int64);
        return std::move(bytes_);
    }

private:
    struct NoteOffData {
        int64_t start;
        int64_t key;
        int64_t velocity;
        bool written = false;
    };

    /// Where the first strike of a key at a tick was written: the offset of its status byte.
    struct StrikeAt {
        int64_t time;
        size_t offset;
    };
    using FirstStrike = std::optional<StrikeAt>;

    static size_t quantity_size(int64_t value) {
        Bytes bytes;
        put_quantity(bytes, value);
        return bytes.size();
    }

    void put_event(int64_t time, MidiStatus kind, std::initializer_list<int64_t> data) {
        put_quantity(bytes_, time - last_time_);
        last_time_ = time;
        put_message(bytes_, kind, data);
    }

    void put_message(Bytes& bytes, MidiStatus kind, std::initializer_list<int64_t> data) const {
        bytes.push_back(static_cast<uint8_t>(kind) | channel_);
        for (const int64_t value : data) {
            put_data_byte(bytes, value);
        }
    }

    void put_note_off(int64_t time, NoteOffData& note_off) {
        put_event(time, MidiStatus::NoteOff, {note_off.key, note_off.velocity});
        note_off.written = true;
    }

    void release_notes_until(int64_t time) {
        while (!due_.empty() && due_.begin()->first <= time) {
            const auto [due, index] = *due_.begin();
            due_.erase(due_.begin());
            if (!note_offs_[index].written) {
                put_note_off(due, note_offs_[index]);
            }
        }
    }

    /// The notes of the key that sound from before `time`, which a strike there ends.
    void release_earlier_strikes(size_t key_index, int64_t time) {
        std::deque<size_t>& sounding = sounding_[key_index];
        while (!sounding.empty() && note_offs_[sounding.front()].start < time) {
            NoteOffData& note_off = note_offs_[sounding.front()];
            sounding.pop_front();
            if (!note_off.written) {
                put_note_off(time, note_off);
            }
        }
    }

    /// Struck and released at once, ahead of the strikes of its key that were written at its tick.
    void instant_note(int64_t time, int64_t key, int64_t velocity) {
        const FirstStrike& first = first_strikes_[static_cast<size_t>(key & data_byte_mask)];
        if (!first || first->time != time) {
            put_event(time, MidiStatus::NoteOn, {key, velocity});
            put_event(time, MidiStatus::NoteOff, {key, velocity});
            return;
        }
        Bytes pair;
        put_message(pair, MidiStatus::NoteOn, {key, velocity});
        put_quantity(pair, 0);
        put_message(pair, MidiStatus::NoteOff, {key, velocity});
        put_quantity(pair, 0);
        const size_t offset = first->offset;
        bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), pair.begin(), pair.end());
        for (FirstStrike& strike : first_strikes_) {
            if (strike && strike->time == time && strike->offset >= offset) {
                strike->offset += pair.size();
            }
        }
    }

    uint8_t channel_;
    Bytes bytes_;
    int64_t last_time_ = 0;
    std::vector<NoteOffData> note_offs_; ///< One for each note with a length, in the order written.
    std::multimap<int64_t, size_t> due_; ///< Of `note_offs_`, by time; equals in the order written.
    std::array<std::deque<size_t>, midi_key_count> sounding_; ///< Of `note_offs_`, by key, in start order.
    std::array<FirstStrike, midi_key_count> first_strikes_{};
};

Bytes header(size_t instrument_count, int64_t division) {
    Bytes bytes;
    put_big_endian(bytes, simultaneous_tracks_format, sizeof(uint16_t));
    put_big_endian(bytes, static_cast<int64_t>(instrument_count) + 1, sizeof(uint16_t));
    put_big_endian(bytes, division, sizeof(uint16_t));
    return bytes;
}

/// An event of the tempo track.
struct MetaEvent {
    int64_t time = 0; ///< In the file's ticks.
    uint8_t type = 0;
    Bytes data;
};

/// The tempo and the metre, which the file holds in meta events, each in its own way. `before_file` is
/// what the format takes before the first event, if it has a default that can stand for the song's.
template <PageChange Event>
struct MetaTraits;

template <>
struct MetaTraits<TempoChange> {
    static constexpr uint8_t type = midi::meta_tempo;
    static std::optional<Bytes> before_file() { return std::nullopt; }

    static int64_t takes_effect(const TempoChange& change, const Page&) { return change.song_pos; }

    static Bytes data(const TempoChange& change) {
        const int64_t usec_per_quarter = saturating_round(midi::usec_per_minute / usable_bpm(change.bpm));
        Bytes bytes;
        put_big_endian(bytes, std::clamp<int64_t>(usec_per_quarter, 1, max_usec_per_quarter),
                       midi::tempo_size);
        return bytes;
    }
};

template <>
struct MetaTraits<TimeSignatureChange> {
    static constexpr uint8_t type = midi::meta_time_signature;
    static std::optional<Bytes> before_file() { return data({.num = quarter_note, .denom = quarter_note}); }

    /// At the first bar line of the running metre at or after the change.
    static int64_t takes_effect(const TimeSignatureChange& change, const Page& page) {
        const BarBeat bar = bar_beat_at(change.song_pos, page.id);
        return bar.bar_start == change.song_pos
                   ? change.song_pos.get()
                   : saturating_add(bar.bar_start, saturating_mul(bar.num, usable_ticks_per_beat()));
    }

    /// The beats of the song are quarter notes of the file, one metronome click each.
    static Bytes data(const TimeSignatureChange& change) {
        constexpr uint8_t clocks_per_click = 24;
        constexpr uint8_t notated_32nds_per_quarter = 8;
        return {static_cast<uint8_t>(written_num(change)),
                static_cast<uint8_t>(std::bit_width(written_denom(change)) - 1), clocks_per_click,
                notated_32nds_per_quarter};
    }

    static int64_t written_num(const TimeSignatureChange& change) {
        return std::clamp<int64_t>(change.num, 1, max_beats_per_bar);
    }

    /// The file's denominators are powers of two; any other is written as the one below it.
    static uint64_t written_denom(const TimeSignatureChange& change) {
        return change.denom > 0 ? std::bit_floor(static_cast<uint64_t>(change.denom.get())) : quarter_note;
    }

    static bool written_as_it_is(const TimeSignatureChange& change) {
        return written_num(change) == change.num.get() &&
               std::cmp_equal(written_denom(change), change.denom.get());
    }
};

/// The pages that the arrangement plays, in order.
std::vector<const Page*> arranged_pages() {
    std::vector<const Page*> pages;
    for (const PageArrangeEntry& entry : model_state().page_arrangement) {
        if (const Page* page = find_page(entry.page)) {
            pages.push_back(page);
        }
    }
    return pages;
}

/// The tempo track holds the tempo and the metre wherever the arranged song changes them.
class TempoTrack {
public:
    explicit TempoTrack(const Timeline& timeline) : timeline_(timeline) {}

    Bytes events() {
        const std::vector<MetaEvent> tempos = changes<TempoChange>();
        const std::vector<MetaEvent> metres = changes<TimeSignatureChange>();
        std::vector<MetaEvent> merged;
        std::ranges::merge(tempos, metres, std::back_inserter(merged), {}, &MetaEvent::time,
                           &MetaEvent::time);
        Bytes bytes;
        int64_t last_time = 0;
        for (const MetaEvent& event : merged) {
            put_quantity(bytes, event.time - last_time);
            last_time = event.time;
            bytes.insert(bytes.end(),
                         {midi::meta_event, event.type, static_cast<uint8_t>(event.data.size())});
            bytes.insert(bytes.end(), event.data.begin(), event.data.end());
        }
        return bytes;
    }

private:
    /// Each page sets the value of the file from its start to the next page's start: the first page also
    /// before it, and the last also after it. A change that takes effect outside that stretch only shapes
    /// the overlap of an intro or an outro, which the file can't play in two tempos at once.
    template <PageChange Event>
    std::vector<MetaEvent> changes() {
        std::vector<MetaEvent> events;
        put(events, lowest_int64, EventTraits<Event>::global());
        const std::vector<const Page*> pages = arranged_pages();
        int64_t offset = 0;
        for (size_t index = 0; index < pages.size(); ++index) {
            const Page& page = *pages[index];
            const ModelList<Event>& page_changes = page.*EventTraits<Event>::events;
            auto change = page_changes.begin();
            if (index > 0) {
                Event at_start = EventTraits<Event>::global();
                for (; change != page_changes.end() && MetaTraits<Event>::takes_effect(*change, page) <= 0;
                     ++change) {
                    at_start = *change;
                }
                put(events, offset, at_start);
            }
            const bool last = index + 1 == pages.size();
            for (; change != page_changes.end(); ++change) {
                const int64_t tick = MetaTraits<Event>::takes_effect(*change, page);
                if (tick >= page.length && !last) {
                    break;
                }
                put(events, saturating_add(offset, tick), *change);
            }
            offset = saturating_add(offset, page.length);
        }
        return events;
    }

    /// Only the last event at a tick is heard, and only a change is written.
    template <PageChange Event>
    void put(std::vector<MetaEvent>& events, int64_t song_tick, const Event& value) {
        // Time only goes forward, also past a page of negative length.
        const int64_t time =
            std::max(timeline_.file_tick(song_tick), events.empty() ? 0 : events.back().time);
        MetaEvent event{time, MetaTraits<Event>::type, MetaTraits<Event>::data(value)};
        if (!events.empty() && events.back().time == time) {
            events.pop_back();
        }
        const std::optional<Bytes> before =
            events.empty() ? MetaTraits<Event>::before_file() : std::optional(events.back().data);
        if (before != event.data) {
            report_unwritten(value);
            events.push_back(std::move(event));
        }
    }

    void report_unwritten(const TempoChange&) {}

    void report_unwritten(const TimeSignatureChange& change) {
        using Traits = MetaTraits<TimeSignatureChange>;
        if (!Traits::written_as_it_is(change) && reported_.insert({change.num, change.denom}).second) {
            UtilityFunctions::push_error("A MIDI file has no time signature ", change.num.get(), "/",
                                         change.denom.get(), "; it is written as ",
                                         Traits::written_num(change), "/",
                                         static_cast<int64_t>(Traits::written_denom(change)));
        }
    }

    const Timeline& timeline_;
    std::set<std::pair<int64_t, int64_t>> reported_;
};

Bytes instrument_events(const Instrument& instrument, uint8_t channel, const Timeline& timeline) {
    TrackWriter track(channel);
    track.event(0, MidiStatus::ProgramChange, {program_of(instrument)});
    track.event(0, MidiStatus::ControlChange, {volume_controller, instrument.volume});
    track.event(0, MidiStatus::ControlChange, {pan_controller, instrument.pan});

    InstrumentEventCursor cursor;
    instrument_event_cursor_init(cursor, instrument);
    while (instrument_event_cursor_next(cursor)) {
        const int64_t time = timeline.file_tick(cursor.tick);
        if (cursor.kind == EventKind::Note) {
            const int64_t end = timeline.file_tick(saturating_add(cursor.tick, cursor.note.length));
            track.note(time, end, cursor.note.pitch, cursor.note.velocity);
        } else if (cursor.controller == static_cast<int32_t>(pitch_wheel_controller)) {
            track.event(time, MidiStatus::PitchWheel, {0, cursor.change.value});
        } else {
            track.event(time, MidiStatus::ControlChange, {cursor.controller, cursor.change.value});
        }
    }
    return track.finish();
}

} // namespace

PackedByteArray midi_file_write() {
    const ModelState& song = model_state();
    const std::span<const Instrument> instruments(song.instruments.begin(),
                                                  std::min(song.instruments.size(), max_instrument_tracks));
    const Timeline timeline{.start = earliest_tick(instruments)};
    ChannelMap channels(instruments);

    Bytes file;
    put_chunk(file, midi::header_tag, header(instruments.size(), timeline.division));
    put_track(file, TempoTrack(timeline).events());
    for (const Instrument& instrument : instruments) {
        put_track(file, instrument_events(instrument, channels.file_channel(instrument), timeline));
    }

    PackedByteArray bytes;
    bytes.resize(std::ssize(file));
    std::ranges::copy(file, bytes.ptrw());
    return bytes;
}

} // namespace wh
