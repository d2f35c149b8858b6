// A message from a MIDI input. A pitch bend carries its 14-bit value in `pitch`.
#pragma once

#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/input_event.hpp>

namespace godot {

// Holds one MIDI message as plain numbers; the message type decides which of them mean something,
// and the setters check no ranges.
class InputEventMIDI : public InputEvent {
    ENGINE_CLASS(InputEventMIDI, InputEvent)

public:
    void set_channel(int32_t channel) { channel_ = channel; }
    int32_t get_channel() const { return channel_; }
    void set_message(MIDIMessage message) { message_ = message; }
    MIDIMessage get_message() const { return message_; }
    // A note is 0 to 127. A bend joins two 7-bit halves, low one first: 0 and 64 make 64 * 128 =
    // 8192, the centre.
    void set_pitch(int32_t pitch) { pitch_ = pitch; }
    int32_t get_pitch() const { return pitch_; }
    // By MIDI convention a note-on with velocity 0 ends the note, so the message type alone
    // doesn't tell whether one starts.
    void set_velocity(int32_t velocity) { velocity_ = velocity; }
    int32_t get_velocity() const { return velocity_; }
    void set_controller_number(int32_t number) { controller_number_ = number; }
    int32_t get_controller_number() const { return controller_number_; }
    void set_controller_value(int32_t value) { controller_value_ = value; }
    int32_t get_controller_value() const { return controller_value_; }

private:
    int32_t channel_ = 0;
    MIDIMessage message_ = MIDI_MESSAGE_NONE;
    int32_t pitch_ = 0;
    int32_t velocity_ = 0;
    int32_t controller_number_ = 0;
    int32_t controller_value_ = 0;
};

} // namespace godot
