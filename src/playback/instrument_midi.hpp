// What an instrument of the song comes to in MIDI, alike for live output and for the WAV render.
#pragma once

#include "editing/arithmetic.hpp"
#include "model/records.hpp"

#include <cstdint>

namespace wh {

constexpr int64_t volume_controller = 7;
constexpr int64_t pan_controller = 10;

/// The model keeps these three unsigned, while messages take signed numbers.
inline int64_t channel_of(const Instrument& instrument) {
    return static_cast<int64_t>(instrument.midi_channel);
}

inline int64_t bank_of(const Instrument& instrument) {
    return static_cast<int64_t>(instrument.soundfont_bank);
}

inline int64_t program_of(const Instrument& instrument) {
    return static_cast<int64_t>(instrument.soundfont_program);
}

/// Sets the instrument's channel up on `out`, the MIDI output or a synthesizer: bank, program, volume and
/// pan, in that order, as a bank is heard only from the next program change.
template <class Out>
void send_instrument_state(Out& out, const Instrument& instrument) {
    const int64_t channel = channel_of(instrument);
    out.bank_select(channel, bank_of(instrument));
    out.program_change(channel, program_of(instrument));
    out.channel_control_change(channel, volume_controller, instrument.volume);
    out.channel_control_change(channel, pan_controller, instrument.pan);
}

/// Stretches a lane's 0 to 127 over the wheel's 0 to 16383.
constexpr int64_t lane_value_to_pitch_wheel(int64_t value) {
    constexpr int64_t wheel_steps_per_value = 129;
    return saturating_mul(value, wheel_steps_per_value);
}

} // namespace wh
