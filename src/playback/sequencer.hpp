// FluidSynth's sequencer, which hands a synthesizer its messages as its rendering reaches their frames.
#pragma once

#include <cstdint>
#include <memory>

struct _fluid_event_t;
struct _fluid_sequencer_t;

namespace wh {

class Synthesizer;

/// Frames count from the synthesizer's next one and reach to 2^32, four times the longest WAV file.
class Sequencer {
public:
    /// `synthesizer` must outlive the sequencer.
    explicit Sequencer(Synthesizer& synthesizer);

    void note_on(int64_t frame, int64_t channel, int64_t key, int64_t velocity);
    void note_off(int64_t frame, int64_t channel, int64_t key);
    void control_change(int64_t frame, int64_t channel, int64_t controller, int64_t value);
    void pitch_bend(int64_t frame, int64_t channel, int64_t value);

private:
    void send_at(int64_t frame);

    std::unique_ptr<_fluid_sequencer_t, void (*)(_fluid_sequencer_t*)> sequencer_;
    /// The sequencer copies what it is sent, so one event serves for all.
    std::unique_ptr<_fluid_event_t, void (*)(_fluid_event_t*)> event_;
};

} // namespace wh
