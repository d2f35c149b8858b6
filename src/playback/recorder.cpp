#include "playback/recorder.hpp"

#include "editing/arithmetic.hpp"
#include "editing/instruments.hpp"
#include "editing/musical_time.hpp"
#include "model/model.hpp"

#include <algorithm>

namespace wh {

namespace {

constexpr int64_t shortest_length = 1;

} // namespace

void Recorder::key_down(int32_t channel, int64_t pitch, int64_t velocity, const PlayPosition& position) {
    const EntityId instrument = instrument_by_midi_channel(channel);
    InstrumentContents* row = try_find_instrument_contents(instrument, position.page);
    if (!row) {
        return;
    }
    const int64_t ticks =
        usec_to_ticks(position.page, saturating_sub(position.clock_usec, position.start_usec));
    const EntityId note =
        instrument_contents_create_recording_note(*row, ticks, pitch, shortest_length, velocity);
    open_recorded_notes.push_back({note, pitch, ticks, instrument, position.page, position.start_usec});
}

void Recorder::key_up(int64_t pitch, int64_t clock_usec) {
    const auto found = std::ranges::find(open_recorded_notes, pitch, &OpenRecordedNote::pitch);
    if (found != open_recorded_notes.end()) {
        const OpenRecordedNote held = *found;
        open_recorded_notes.erase(found);
        grow(held, clock_usec);
    }
}

void Recorder::grow_held_notes(int64_t clock_usec) const {
    // By index, as a script that hears of the edit may play or release a key.
    for (size_t i = 0; i < open_recorded_notes.size(); ++i) {
        grow(open_recorded_notes[i], clock_usec);
    }
}

// The length is measured on the note's own page and lap, so it goes on growing across a loop or a page
// change.
void Recorder::grow(OpenRecordedNote held, int64_t clock_usec) {
    InstrumentContents* row = try_find_instrument_contents(held.instrument, held.page);
    if (Note* note = row ? find_in(row->recording_notes, held.note) : nullptr) {
        const int64_t end = usec_to_ticks(held.page, saturating_sub(clock_usec, held.page_start_usec));
        note_set_length_unrecorded(*note, std::max(shortest_length, saturating_sub(end, held.start_ticks)));
    }
}

} // namespace wh
