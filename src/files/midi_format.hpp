// The numbers of the Standard MIDI File format that the import and the export share.
#pragma once

#include "common/midi_message.hpp"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace wh::midi {

constexpr std::string_view header_tag = "MThd";
constexpr std::string_view track_tag = "MTrk";

/// Every chunk opens with four letters that name its kind, then its length in four bytes.
constexpr size_t chunk_kind_size = 4;

/// Marks a status byte, or in a quantity that another byte follows.
constexpr uint8_t high_bit = 0x80;

/// A variable-length quantity has at most this many bytes.
constexpr int max_quantity_size = 4;

/// A larger division has its top bit set, and counts SMPTE frames instead of ticks per quarter note.
constexpr int64_t max_division = 0x7FFF;

/// The tempo event holds microseconds per quarter note, in this many bytes.
constexpr size_t tempo_size = 3;
constexpr double usec_per_minute = 60'000'000.0;

/// Also the lowest status byte that belongs to no channel.
constexpr uint8_t system_exclusive = 0xF0;

/// Continues a system-exclusive message, or escapes bytes that follow no other rule. Either way, as the
/// system-exclusive event itself, a length and that many bytes.
constexpr uint8_t escape = 0xF7;

constexpr uint8_t meta_event = 0xFF;
constexpr uint8_t meta_end_of_track = 0x2F;
constexpr uint8_t meta_tempo = 0x51;
constexpr uint8_t meta_time_signature = 0x58;

} // namespace wh::midi
