#include "files/midi_reader.hpp"

#include "editing/editing.hpp"
#include "files/midi_format.hpp"
#include "playback/instrument_midi.hpp"

#include <godot_cpp/variant/utility_functions.hpp>

#include <queue>

#include <algorithm>
#include <array>
#include <climits>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <utility>

using namespace godot;

namespace wh {
namespace {

constexpr size_t time_signature_size = 4;

/// A position in the bytes. A read past their end gives 0 and sets `overrun`.
class ByteReader {
public:
    explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    uint64_t position() const { return position_; }
    uint64_t size() const { return bytes_.size(); }
    bool overrun() const { return position_ > bytes_.size(); }
    uint64_t remaining() const { return bytes_.size() - std::min<uint64_t>(position_, bytes_.size()); }
    void seek(uint64_t position) { position_ = position; }

    uint8_t peek() const { return position_ < bytes_.size() ? bytes_[static_cast<size_t>(position_)] : 0; }

    uint8_t byte() {
        const uint8_t value = peek();
        ++position_;
        return value;
    }

    uint32_t big_endian(size_t size) {
        uint32_t value = 0;
        for (size_t i = 0; i < size; ++i) {
            value = value << CHAR_BIT | byte();
        }
        return value;
    }

    /// A variable-length quantity. Its last possible byte is taken whole.
    uint32_t quantity() {
        uint32_t value = 0;
        for (int size = 1; size < midi::max_quantity_size && (peek() & midi::high_bit) != 0; ++size) {
            value = (value | (byte() & data_byte_mask)) << data_byte_bits;
        }
        return value | byte();
    }

    bool tag(std::string_view expected) {
        return std::ranges::all_of(expected, [this](char letter) { return byte() == letter; });
    }

    /// The four letters that name a chunk's kind, or nothing where the bytes are no such name.
    std::optional<std::string> chunk_kind() {
        std::string kind;
        for (size_t i = 0; i < midi::chunk_kind_size; ++i) {
            kind += static_cast<char>(byte());
        }
        const bool is_name =
            std::ranges::all_of(kind, [](char letter) { return letter >= ' ' && letter <= '~'; });
        return is_name && !overrun() ? std::optional(kind) : std::nullopt;
    }

private:
    std::span<const uint8_t> bytes_;
    uint64_t position_ = 0;
};

/// One channel and program, while it is being gathered.
struct Voice {
    AddInstrumentData data;
    uint16_t number = 0; ///< in the order made
};

/// A key struck or released on a channel, kept until every track is read: a million notes make two million,
/// so it is kept small. A strike's note is the next that its voice made, in the order read.
struct KeyEvent {
    static constexpr uint16_t release = UINT16_MAX;

    int32_t time = 0;
    uint8_t channel = 0;
    uint8_t key = 0;
    /// The number of the voice that a strike made its note in; `release` for a release. A file has at most
    /// one voice for each channel and program, and one for each channel before its first program.
    uint16_t voice = release;
};
static_assert(message_channel_count * (highest_midi_value + 2) < KeyEvent::release,
              "a voice's number leaves the release's free");
static_assert(sizeof(KeyEvent) <= 8);

/// A strike that sounds, and the index of its note in its voice.
struct Strike {
    int32_t time;
    uint16_t voice;
    size_t note;
};

/// Sorts channel events into voices.
class Gatherer {
public:
    /// The voice of the channel's current program. Any event on a channel brings one into being.
    Voice& voice(uint8_t channel) {
        if (!channels_[channel].current) {
            select(channel, std::nullopt);
        }
        return **channels_[channel].current;
    }

    void note_on(uint8_t channel, int32_t time, uint8_t key, uint8_t velocity) {
        Voice& playing = voice(channel);
        note_track_of(channel);
        key_events_.push_back({time, channel, key, playing.number});
        playing.data.notes.push_back({.song_pos = time, .pitch = key, .velocity = velocity});
    }

    void note_off(uint8_t channel, int32_t time, uint8_t key) {
        note_track_of(channel);
        key_events_.push_back({time, channel, key});
    }

    /// A track's strikes and releases come next, in time order as a track has them.
    void begin_track() { track_starts_.push_back(key_events_.size()); }

    /// Makes room for the strikes and releases that `size` bytes of tracks can hold at most.
    void reserve_key_events(uint64_t size) {
        // A delta time of one byte and a note's two, after a status byte that the events before it gave.
        constexpr uint64_t least_key_event_size = 3;
        key_events_.reserve(static_cast<size_t>(size / least_key_event_size));
    }

    void controller(uint8_t channel, int32_t time, uint8_t number, uint8_t value) {
        AddInstrumentData& data = voice(channel).data;
        if (number == volume_controller) {
            data.volume = data.volume.value_or(value);
        } else if (number == pan_controller) {
            data.pan = data.pan.value_or(value);
        } else if (number == sustain_controller) {
            lane(data, number).changes.push_back({time, value});
        }
    }

    /// A lane keeps the wheel's seven high bits, so that its centre, 8192, stays 64.
    void pitch_wheel(uint8_t channel, int32_t time, uint8_t high) {
        lane(voice(channel).data, pitch_wheel_controller).changes.push_back({time, high});
    }

    void program_change(uint8_t channel, uint8_t program) {
        AddInstrumentData& data = voice(channel).data;
        if (data.program || !data.notes.empty()) {
            select(channel, program);
            return;
        }
        // What was set up before the channel's first program and first note was meant for that program.
        data.program = program;
        voices_.splice(voices_.end(), voices_, *channels_[channel].current);
    }

    std::vector<AddInstrumentData> take_instruments() {
        play_keys();
        std::vector<AddInstrumentData> instruments;
        for (Voice& gathered : voices_) {
            instruments.push_back(std::move(gathered.data));
        }
        return instruments;
    }

private:
    using VoiceRef = std::list<Voice>::iterator;

    struct Channel {
        std::optional<VoiceRef> current;
        std::vector<VoiceRef> voices;
    };

    static AddLaneData& lane(AddInstrumentData& data, MIDIController controller) {
        const auto found = std::ranges::find(data.ccs, controller, &AddLaneData::controller);
        return found != data.ccs.end() ? *found : data.ccs.emplace_back(AddLaneData{controller});
    }

    void select(uint8_t channel, std::optional<uint8_t> program) {
        auto& [current, voices] = channels_[channel];
        const auto found =
            std::ranges::find(voices, program, [](VoiceRef each) { return each->data.program; });
        if (found != voices.end()) {
            current = *found;
            return;
        }
        const auto number = static_cast<uint16_t>(voices_made_.size());
        current = voices_.insert(voices_.end(), Voice{{.channel = channel, .program = program}, number});
        voices.push_back(*current);
        voices_made_.push_back(&**current);
    }

    /// What sounds on one key of one channel while the key events are played.
    struct SoundingKey {
        std::vector<Strike> strikes; ///< All at one tick.
        int32_t cut_time = 0;        ///< When a strike last cut the notes before it short.
        size_t cut_releases = 0;     ///< Releases at `cut_time` that are still owed to those notes.
    };

    /// Gives the notes their lengths as a synthesizer plays the tracks together: a key sounds once on a
    /// channel, whatever the program, from a strike to its next strike or release. Strikes at one tick sound
    /// as one, and end together. Where a file strikes a key again at the tick where it releases it, the
    /// tracks may give the strike first: a release at that tick then belongs to a note that the strike cut,
    /// as long as one is owed one, and leaves the new note sounding.
    void play_keys() {
        std::vector<SoundingKey> sounding(message_channel_count * midi_key_count);
        in_time_order([&](const KeyEvent& event, size_t note) {
            SoundingKey& key = sounding[event.channel * midi_key_count + event.key];
            const bool is_strike = event.voice != KeyEvent::release;
            if (!is_strike && key.cut_releases > 0 && key.cut_time == event.time) {
                --key.cut_releases;
                return;
            }
            if (!is_strike || (!key.strikes.empty() && key.strikes.front().time != event.time)) {
                if (is_strike) {
                    key.cut_time = event.time;
                    key.cut_releases = key.strikes.size();
                }
                for (const Strike& strike : key.strikes) {
                    voices_made_[strike.voice]->data.notes[strike.note].length = event.time - strike.time;
                }
                key.strikes.clear();
            }
            if (is_strike) {
                key.strikes.push_back({event.time, event.voice, note});
            }
        });
    }

    /// The track that is being read plays a key on `channel`.
    void note_track_of(uint8_t channel) {
        const size_t track = track_starts_.size();
        size_t& last = key_track_[channel];
        tracks_share_a_channel_ = tracks_share_a_channel_ || (last != 0 && last != track);
        last = track;
    }

    /// Calls `play` with the strikes and releases of each channel in time order, and with those at one time
    /// in the order read, as a stable sort would give them; with each strike, the index of its note. Each
    /// track's are in time order already, so the tracks are merged as they are walked, where they share a
    /// channel.
    void in_time_order(const auto& play) {
        std::vector<size_t> made(voices_made_.size()); // by each voice, so far in the order read
        const auto note_of = [&](const KeyEvent& event) {
            return event.voice == KeyEvent::release ? 0 : made[event.voice]++;
        };
        if (!tracks_share_a_channel_) {
            // Then the keys of each channel come from one track, in its order.
            for (const KeyEvent& event : key_events_) {
                play(event, note_of(event));
            }
            return;
        }
        std::vector<size_t> notes(key_events_.size());
        for (size_t index = 0; index < key_events_.size(); ++index) {
            notes[index] = note_of(key_events_[index]);
        }
        struct Run {
            size_t next;
            size_t end;
        };
        // The run whose next event is the earliest comes first: of two at one time, the one read first.
        const auto later = [this](const Run& one, const Run& other) {
            const int32_t time = key_events_[one.next].time;
            const int32_t other_time = key_events_[other.next].time;
            return time != other_time ? time > other_time : one.next > other.next;
        };
        std::priority_queue<Run, std::vector<Run>, decltype(later)> runs(later);
        track_starts_.push_back(key_events_.size());
        for (size_t track = 0; track + 1 < track_starts_.size(); ++track) {
            if (track_starts_[track] < track_starts_[track + 1]) {
                runs.push({track_starts_[track], track_starts_[track + 1]});
            }
        }
        while (!runs.empty()) {
            Run run = runs.top();
            runs.pop();
            play(key_events_[run.next], notes[run.next]);
            if (++run.next < run.end) {
                runs.push(run);
            }
        }
    }

    std::list<Voice> voices_;
    std::vector<Voice*> voices_made_; ///< by number
    std::array<Channel, message_channel_count> channels_;
    std::vector<KeyEvent> key_events_; ///< track after track, in the order read
    std::vector<size_t> track_starts_; ///< where each track's run begins in `key_events_`
    /// The last track that played a key on each channel, counted from 1; 0 for none.
    std::array<size_t, message_channel_count> key_track_{};
    bool tracks_share_a_channel_ = false;
};

/// Walks the track chunks that follow the header.
class TrackReader {
public:
    /// `declared_tracks` is the header's count.
    TrackReader(ByteReader& bytes, MIDIFileContent& content, int64_t declared_tracks)
        : bytes_(bytes), content_(content), declared_tracks_(declared_tracks) {}

    /// From just after the header. A chunk of another kind is passed over, as the format asks; bytes that
    /// name no kind of chunk end the reading.
    void read_chunks() {
        gatherer_.reserve_key_events(bytes_.remaining());
        while (const std::optional<std::string> kind = bytes_.chunk_kind()) {
            if (*kind == midi::track_tag) {
                ++track_count_;
                if (!read_track()) {
                    break;
                }
                ++whole_tracks_;
            } else if (!pass_over_chunk(*kind)) {
                break;
            }
        }
        content_.damage = describe_damage();
        content_.instruments = gatherer_.take_instruments();
        content_.tempo_changes = one_tempo_at_each_tick(std::move(tempo_events_));
        if (zero_tempo_count_ > 0) {
            UtilityFunctions::print("skipping ", zero_tempo_count_,
                                    " tempo events of 0 microseconds per quarter note");
        }
    }

    int64_t track_count() const { return track_count_; }

private:
    bool pass_over_chunk(const std::string& kind) {
        const uint32_t length = bytes_.big_endian(sizeof(uint32_t));
        if (bytes_.overrun()) {
            return false;
        }
        UtilityFunctions::print("skipping chunk of kind ", kind.c_str(), " and ", int64_t{length}, " bytes");
        bytes_.seek(bytes_.position() + length);
        return true;
    }

    /// These two return false when the rest of the file can't be read, and say why in `damage_`. A track
    /// whose length reaches past the file's end is read up to its end-of-track event, and the next chunk is
    /// looked for after it.
    bool read_track() {
        const uint32_t length = bytes_.big_endian(sizeof(uint32_t));
        track_end_ = bytes_.position() + length;
        const bool fits = track_end_ <= bytes_.size();
        gatherer_.begin_track();
        time_ = 0;
        running_status_ = 0;
        track_ended_ = false;
        while (bytes_.position() < track_end_ && (fits || !track_ended_)) {
            if (!read_event()) {
                if (damage_.empty()) {
                    damage_ = "the file ends inside " + describe_track();
                }
                return false;
            }
        }
        if (!fits && damage_.empty()) {
            damage_ = "the length of " + describe_track() + " reaches past the end of the file";
        }
        return true;
    }

    /// "track 3 of 4", for the one being read.
    std::string describe_track() const {
        return "track " + std::to_string(track_count_) + " of " + std::to_string(declared_tracks_);
    }

    /// One line for the user, or nothing if the whole file was read.
    std::string describe_damage() const {
        if (!damage_.empty()) {
            return damage_ + ": " + std::to_string(whole_tracks_) +
                   (whole_tracks_ == 1 ? " track" : " tracks") + " read";
        }
        if (whole_tracks_ < declared_tracks_) {
            return "the file holds only " + std::to_string(whole_tracks_) + " of its " +
                   std::to_string(declared_tracks_) + " tracks";
        }
        return {};
    }

    bool read_event() {
        time_ = saturating_cast<int32_t>(int64_t{time_} + bytes_.quantity());
        const uint8_t status = bytes_.peek();
        if (status < midi::system_exclusive) {
            read_channel_event();
            return !bytes_.overrun();
        }
        bytes_.byte();
        running_status_ = 0;
        if (status == midi::meta_event) {
            read_meta_event();
        } else if (status == midi::system_exclusive || status == midi::escape) {
            const uint32_t length = bytes_.quantity();
            bytes_.seek(bytes_.position() + length);
        } else {
            UtilityFunctions::print("can't handle system event: ", int64_t{status});
            damage_ = describe_track() + " holds an event of the unknown kind " + std::to_string(status);
            return false;
        }
        return !bytes_.overrun();
    }

    void read_meta_event() {
        const uint8_t type = bytes_.byte();
        const uint32_t length = bytes_.quantity();
        if (type == midi::meta_end_of_track) {
            track_ended_ = true;
            return;
        }
        if (bytes_.overrun()) {
            return;
        }
        const uint64_t end = bytes_.position() + length;
        if (type == midi::meta_tempo && length >= midi::tempo_size) {
            read_tempo();
        } else if (type == midi::meta_time_signature && length >= time_signature_size) {
            read_time_signature();
        } else {
            print_at_time("skipping meta event: ", int64_t{type});
        }
        bytes_.seek(end);
    }

    void read_tempo() {
        const uint32_t usec_per_quarter = bytes_.big_endian(midi::tempo_size);
        if (bytes_.overrun()) {
            return;
        }
        if (usec_per_quarter == 0) {
            ++zero_tempo_count_;
            return;
        }
        tempo_events_.push_back({time_, static_cast<float>(midi::usec_per_minute / usec_per_quarter)});
    }

    /// The tracks play together, so their tempo events are merged by time.
    static std::vector<AddTempoChangeData> one_tempo_at_each_tick(std::vector<AddTempoChangeData> events) {
        std::ranges::stable_sort(events, {}, &AddTempoChangeData::song_pos);
        std::vector<AddTempoChangeData> changes;
        int64_t replaced = 0;
        for (const AddTempoChangeData& event : events) {
            if (changes.empty() || changes.back().song_pos != event.song_pos) {
                changes.push_back(event);
            } else if (changes.back().bpm != event.bpm) {
                changes.back() = event;
                ++replaced;
            }
        }
        if (replaced > 0) {
            UtilityFunctions::print("skipping ", replaced,
                                    " tempo events that a later one at the same time replaces");
        }
        return changes;
    }

    void read_time_signature() {
        const int64_t num = bytes_.byte();
        const int64_t denom = bytes_.byte();
        const int64_t clocks = bytes_.byte();
        const int64_t notated = bytes_.byte();
        if (!bytes_.overrun()) {
            print_at_time("time signature: num: ", num, " denom: ", denom, " midi_clocks_in_tick: ", clocks,
                          " notated 32nd notes: ", notated);
        }
    }

    void read_channel_event() {
        if ((bytes_.peek() & midi::high_bit) != 0) {
            running_status_ = bytes_.byte();
        } else if (running_status_ == 0) {
            // A data byte that belongs to no event: nothing tells how many follow it, so it goes alone.
            print_at_time("unexpected status: ", int64_t{running_status_});
            bytes_.byte();
            return;
        }
        const auto event = static_cast<MidiStatus>(running_status_ & ~message_channel_mask);
        const bool is_short = event == MidiStatus::ProgramChange || event == MidiStatus::ChannelPressure;
        const uint8_t first = data_byte(event);
        const uint8_t second = is_short ? 0 : data_byte(event);
        if (!bytes_.overrun()) {
            gather(event, running_status_ & message_channel_mask, first, second);
        }
    }

    /// Some writers let a value exceed what a data byte holds. The wheel's two are halves of one number.
    uint8_t data_byte(MidiStatus event) {
        const uint8_t value = bytes_.byte();
        return event == MidiStatus::PitchWheel ? value & data_byte_mask : std::min(value, data_byte_mask);
    }

    void gather(MidiStatus event, uint8_t channel, uint8_t first, uint8_t second) {
        gatherer_.voice(channel);
        switch (event) {
        case MidiStatus::NoteOn:
            if (second > 0) {
                return gatherer_.note_on(channel, time_, first, second);
            }
            [[fallthrough]];
        case MidiStatus::NoteOff:
            return gatherer_.note_off(channel, time_, first);
        case MidiStatus::ControlChange:
            return gatherer_.controller(channel, time_, first, second);
        case MidiStatus::ProgramChange:
            return gatherer_.program_change(channel, first);
        case MidiStatus::PitchWheel:
            return gatherer_.pitch_wheel(channel, time_, second);
        case MidiStatus::PolyPressure:
        case MidiStatus::ChannelPressure:
            return;
        }
    }

    void print_at_time(const auto&... parts) const {
        UtilityFunctions::print("(at time:", time_, ") ", parts...);
    }

    ByteReader& bytes_;
    MIDIFileContent& content_;
    Gatherer gatherer_;
    std::vector<AddTempoChangeData> tempo_events_; ///< In the order read.
    int64_t zero_tempo_count_ = 0;
    const int64_t declared_tracks_;
    int64_t track_count_ = 0;  ///< Begun, the one being read included.
    int64_t whole_tracks_ = 0; ///< Read to their end.
    std::string damage_;       ///< What ended the reading early, or what was read in spite of it.
    uint64_t track_end_ = 0;
    bool track_ended_ = false; ///< By its end-of-track event.
    int32_t time_ = 0;
    uint8_t running_status_ = 0;
};

Failure read_header(ByteReader& bytes, MIDIFileContent& content, int64_t& track_count) {
    const uint32_t length = bytes.big_endian(sizeof(uint32_t));
    const uint64_t end = bytes.position() + length;
    const int64_t format = bytes.big_endian(sizeof(uint16_t));
    track_count = bytes.big_endian(sizeof(uint16_t));
    const int64_t division = bytes.big_endian(sizeof(uint16_t));
    if (bytes.overrun()) {
        return "The file ends inside its header";
    }
    UtilityFunctions::print("format: ", format, " num_tracks: ", track_count,
                            " ticks_per_quarter: ", division);
    if (division == 0) {
        return "The file has 0 ticks per quarter note";
    }
    if (division > midi::max_division) {
        return "The file is timed in SMPTE frames, not in beats";
    }
    content.ticks_per_beat = division;
    // A longer header ends in fields that a later version of the format may add.
    bytes.seek(std::max(bytes.position(), end));
    return {};
}

} // namespace

Failure midi_file_read(std::span<const uint8_t> bytes, MIDIFileContent& content) {
    ByteReader reader(bytes);
    if (!reader.tag(midi::header_tag)) {
        if (bytes.size() >= midi::header_tag.size()) {
            UtilityFunctions::print("expected header flag");
        }
        return "It is not a Standard MIDI File";
    }
    int64_t track_count = 0;
    if (Failure failure = read_header(reader, content, track_count)) {
        return failure;
    }
    TrackReader tracks(reader, content, track_count);
    tracks.read_chunks();
    return tracks.track_count() > 0 ? Failure() : "The file holds no track";
}

} // namespace wh
