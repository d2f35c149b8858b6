// The one door through which every MIDI message leaves: to the synthesizer while there is one, else to the
// open Windows MIDI output device. A message that its route can't carry, such as a key above 127, is dropped.
//
// The main thread may send at any time, another thread while it holds the reader side of the song's gate.
#pragma once

#include "model/types.hpp"
#include "playback/midi_device.hpp"

#include <godot_cpp/classes/input_event_midi.hpp>
#include <godot_cpp/classes/object.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/string.hpp>

#include <cstdint>
#include <memory>
#include <set>

namespace wh {

class Synth;
class Synthesizer;
struct KeyMarks;
struct EditRecord;

/// Grows whenever a stage group's `key_down` is written, so that the stage can tell that a key may have
/// been pressed without looking at every group's keys. Either thread.
uint64_t key_down_change_count();

class MIDIOutServer : public godot::Object {
    GDCLASS(MIDIOutServer, godot::Object)

public:
    /// Opens device 0, if there is one.
    MIDIOutServer();
    ~MIDIOutServer() override;

    /// These two also keep the stage's piano keys up to date.
    void note_off(int64_t channel, int64_t key, int64_t velocity);
    void note_on(int64_t channel, int64_t key, int64_t velocity);

    /// Reaches the synthesizer only.
    void bank_select(int64_t channel, int64_t bank);
    void program_change(int64_t channel, int64_t program);
    void channel_volume(int64_t channel, int64_t volume);
    void channel_pan(int64_t channel, int64_t pan);
    /// From 0 to 16383; 8192 is the centre.
    void channel_pitch_wheel(int64_t channel, int64_t pitch_wheel);
    void channel_control_change(int64_t channel, int64_t controller, int64_t amount);

    /// Passes on a note, a control change or a pitch bend, and nothing else.
    void process_input_event(const godot::Ref<godot::InputEventMIDI>& event);

    /// On the channel of every instrument.
    void reset_controllers();
    /// Has the synthesizer start to load, aside, the samples that the instruments' programs need, which it
    /// would otherwise do at each channel's first note. Main thread, before playback.
    void load_instrument_presets();

    /// Notes that the instrument's channel may still be set up for another. That can't be put right on the
    /// spot: halfway through being created or undone, an instrument stands on channel 0 with volume 0.
    /// These three are for the main thread.
    void mark_channel_stale(EntityId instrument);
    /// Sends the bank, program, volume and pan of the instruments so marked, or of all.
    void refresh_stale_channels();
    void refresh_all_channels();

    /// The device last asked for, whether or not it opened.
    int32_t get_open_device_id() const;
    int32_t get_output_device_count() const;
    /// Empty for a device that does not exist.
    godot::String get_output_device_name(int32_t device_id) const;
    /// Returns the system's result code, which is 0 on success.
    int32_t open_device(int32_t device_id);

    /// Does nothing; scripts may call it.
    void debug_print() {}

    /// Linked at start-up. While it is null, every message goes to the device.
    Synth* synth = nullptr;

protected:
    static void _bind_methods();

private:
    Synthesizer* synthesizer() const;
    void set_key_down(int64_t channel, int64_t key, bool down);

    int32_t open_device_id = 0;
    /// Where each channel's sounding keys are shown; either thread.
    std::unique_ptr<KeyMarks> key_marks_;
    MidiDevice device_;
    std::set<EntityId> stale_instruments_;
};

/// The singleton; null before the extension is initialised and after it is terminated.
inline MIDIOutServer* midi_out_server = nullptr;

/// The model's hook for an applied edit: sends a changed bank, program, volume or pan.
void midi_out_apply_instrument_edit(const EditRecord& edit);

/// The model's hook for a loaded song: sends those four of every instrument.
void midi_out_send_instrument_states();

} // namespace wh
