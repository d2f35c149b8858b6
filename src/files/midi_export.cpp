#include "files/midi_export.hpp"

#include "editing/editing.hpp"
#include "files/midi_format.hpp"
#include "model/model.hpp"
#include "playback/instrument_midi.hpp"

#include <godot_cpp/variant/utility_functions.hpp>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <limits>
#include <map>
#include <span>
#include <vector>

using namespace godot;

namespace wh {
namespace {

using Bytes = std::vector<uint8_t>;

constexpr int64_t simultaneous_tracks_format = 1;
constexpr size_t max_instrument_tracks = std::numeric_limits<uint16_t>::max() - 1;
constexpr int64_t max_quantity = (1 << midi::max_quantity_size * data_byte_bits) - 1;
constexpr int64_t max_usec_per_quarter = (1 << midi::tempo_size * CHAR_BIT) - 1;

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

/// Finds a channel in the file for each channel of the song.
class ChannelMap {
public:
    explicit ChannelMap(std::span<const Instrument> instruments) {
        for (const Instrument& instrument : instruments) {
            if (instrument.midi_channel < message_channel_count) {
                ++users_[instrument.midi_channel];
            }
        }
        users_[percussion_channel] = std::numeric_limits<size_t>::max();
    }

    uint8_t file_channel(uint64_t channel) {
        if (channel < message_channel_count) {
            return static_cast<uint8_t>(channel);
        }
        if (!moved_.contains(channel)) {
            const auto least_used = std::ranges::min_element(users_);
            ++*least_used;
            moved_[channel] = static_cast<uint8_t>(least_used - users_.begin());
            UtilityFunctions::push_error("A MIDI file has no channel ", channel,
                                         "; it is written on channel ", int64_t{moved_[channel]});
        }
        return moved_[channel];
    }

private:
    std::array<size_t, message_channel_count> users_{};
    std::map<uint64_t, uint8_t> moved_;
};

/// The events of one channel, which have to be given in ascending time.
class TrackWriter {
public:
    explicit TrackWriter(uint8_t channel) : channel_(channel) {}

    void event(int64_t time, MidiStatus kind, std::initializer_list<int64_t> data) {
        release_notes_until(time);
        put_event(time, kind, data);
    }

    void note(int64_t start, int64_t end, int64_t key, int64_t velocity) {
        event(start, MidiStatus::NoteOn, {key, velocity});
        note_offs_.emplace(std::max(start, end), NoteOffData{key, velocity});
    }

    Bytes finish() {
        release_notes_until(highest_int64);
        return std::move(bytes_);
    }

private:
    struct NoteOffData {
        int64_t key;
        int64_t velocity;
    };

    void put_event(int64_t time, MidiStatus kind, std::initializer_list<int64_t> data) {
        put_quantity(bytes_, time - last_time_);
        last_time_ = time;
        bytes_.push_back(static_cast<uint8_t>(kind) | channel_);
        for (const int64_t value : data) {
            put_data_byte(bytes_, value);
        }
    }

    void release_notes_until(int64_t time) {
        while (!note_offs_.empty() && note_offs_.begin()->first <= time) {
            const auto& [due, note_off] = *note_offs_.begin();
            put_event(due, MidiStatus::NoteOff, {note_off.key, note_off.velocity});
            note_offs_.erase(note_offs_.begin());
        }
    }

    uint8_t channel_;
    Bytes bytes_;
    int64_t last_time_ = 0;
    std::multimap<int64_t, NoteOffData> note_offs_; ///< By time; equals stay in the order of their notes.
};

Bytes header(size_t instrument_count, int64_t division) {
    Bytes bytes;
    put_big_endian(bytes, simultaneous_tracks_format, sizeof(uint16_t));
    put_big_endian(bytes, static_cast<int64_t>(instrument_count) + 1, sizeof(uint16_t));
    put_big_endian(bytes, division, sizeof(uint16_t));
    return bytes;
}

Bytes tempo_events(float bpm) {
    const int64_t usec_per_quarter = saturating_round(midi::usec_per_minute / usable_bpm(bpm));
    Bytes bytes{0, midi::meta_event, midi::meta_tempo, midi::tempo_size};
    put_big_endian(bytes, std::clamp<int64_t>(usec_per_quarter, 1, max_usec_per_quarter), midi::tempo_size);
    return bytes;
}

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
    put_track(file, tempo_events(song.global_bpm));
    for (const Instrument& instrument : instruments) {
        put_track(file,
                  instrument_events(instrument, channels.file_channel(instrument.midi_channel), timeline));
    }

    PackedByteArray bytes;
    bytes.resize(std::ssize(file));
    std::ranges::copy(file, bytes.ptrw());
    return bytes;
}

} // namespace wh
