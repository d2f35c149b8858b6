// The General MIDI sound set, which names the instruments while no soundfont does.
#pragma once

#include <cstdint>

namespace wh {

constexpr int32_t general_midi_program_count = 128;

/// "Percussion" for the percussion bank, "Error" for a program that does not exist.
const char* general_midi_name(int64_t bank, int64_t program);

} // namespace wh
