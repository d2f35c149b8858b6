/*
 * Queues channel messages on FluidSynth's sequencer by absolute frame. Each message method
 * overwrites the one shared event and passes it to `send_at`. The constructor sets that event's
 * source and destination once, so two threads must not call these methods at the same time.
 */
#include "playback/sequencer.hpp"

#include "editing/arithmetic.hpp"
#include "playback/synthesizer.hpp"

#include <fluidsynth.h>

namespace wh {

namespace {

// Time then moves only with the samples that the synthesizer renders, so a render faster than real
// time keeps its timing.
constexpr int without_system_timer = 0;
constexpr int absolute_time = 1;
constexpr fluid_seq_id_t no_source = -1;

} // namespace

Sequencer::Sequencer(Synthesizer& synthesizer)
    : sequencer_(new_fluid_sequencer2(without_system_timer), delete_fluid_sequencer),
      event_(new_fluid_event(), delete_fluid_event) {
    // Makes one tick one frame; FluidSynth's default is 1000 ticks a second.
    fluid_sequencer_set_time_scale(sequencer_.get(), frames_per_second);
    fluid_event_set_source(event_.get(), no_source);
    fluid_event_set_dest(event_.get(),
                         fluid_sequencer_register_fluidsynth(sequencer_.get(), synthesizer.handle()));
}

void Sequencer::note_on(int64_t frame, int64_t channel, int64_t key, int64_t velocity) {
    // A plain cast to `short` would wrap key 65536 to the valid key 0; saturated, it stays out of
    // range.
    fluid_event_noteon(event_.get(), saturating_cast<int>(channel), saturating_cast<short>(key),
                       saturating_cast<short>(velocity));
    send_at(frame);
}

void Sequencer::note_off(int64_t frame, int64_t channel, int64_t key) {
    fluid_event_noteoff(event_.get(), saturating_cast<int>(channel), saturating_cast<short>(key));
    send_at(frame);
}

void Sequencer::control_change(int64_t frame, int64_t channel, int64_t controller, int64_t value) {
    fluid_event_control_change(event_.get(), saturating_cast<int>(channel),
                               saturating_cast<short>(controller), saturating_cast<int>(value));
    send_at(frame);
}

void Sequencer::pitch_bend(int64_t frame, int64_t channel, int64_t value) {
    fluid_event_pitch_bend(event_.get(), saturating_cast<int>(channel), saturating_cast<int>(value));
    send_at(frame);
}

void Sequencer::send_at(int64_t frame) {
    // Saturating turns a negative frame into 0.
    fluid_sequencer_send_at(sequencer_.get(), event_.get(), saturating_cast<unsigned int>(frame),
                            absolute_time);
}

} // namespace wh
