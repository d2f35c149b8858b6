// Reads a Standard MIDI File into plain records, one for each channel and program. It does not touch the
// song.
#pragma once

#include "common/report.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace wh {

/// A controller number, or `pitch_wheel_controller`.
using MIDIController = uint64_t;

struct AddNoteData {
    int32_t song_pos = 0;
    int32_t length = 0; ///< Stays 0 if the key was neither released nor struck again.
    uint8_t pitch = 0;
    uint8_t velocity = 0;
};

struct AddControlChangeData {
    int32_t song_pos = 0;
    int32_t value = 0;
};

/// A tempo that holds from `song_pos` on.
struct AddTempoChangeData {
    int32_t song_pos = 0;
    float bpm = 0;
};

struct AddLaneData {
    MIDIController controller = 0;
    std::vector<AddControlChangeData> changes;
};

/// What one channel played with one program. Every list is in the order of the file, track after track.
struct AddInstrumentData {
    uint8_t channel = 0;
    std::optional<uint8_t> program; ///< Empty before the channel's first program change.
    std::optional<uint8_t> volume;  ///< The first that was sent.
    std::optional<uint8_t> pan;     ///< The first that was sent.
    std::vector<AddNoteData> notes;
    std::vector<AddLaneData> ccs;
};

struct MIDIFileContent {
    int64_t ticks_per_beat = 0;
    /// By position, one at each: where tempo events share a tick, the last one read stands.
    std::vector<AddTempoChangeData> tempo_changes;
    std::vector<AddInstrumentData> instruments;
    /// Empty, or why the reading ended before the file's tracks did, as a line for the user.
    std::string damage;
};

/// Fails if the bytes are no MIDI file, or not timed in beats. Damage further in only ends the reading, and
/// what came before it is kept and `damage` says what happened. Prints what it passes over.
[[nodiscard]] Failure midi_file_read(std::span<const uint8_t> bytes, MIDIFileContent& content);

} // namespace wh
