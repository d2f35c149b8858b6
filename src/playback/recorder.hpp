// Turns keys played during a take into recording notes, which grow while they are held. None of that is an
// undo step: the take becomes one when it is committed. Main thread only.
#pragma once

#include "model/types.hpp"

#include <cstdint>
#include <vector>

namespace wh {

/// Where a pass of playback stood. Both times are values of the engine's clock.
struct PlayPosition {
    EntityId page = 0;
    /// At the page's time 0.
    int64_t start_usec = 0;
    int64_t clock_usec = 0;
};

class Recorder {
public:
    /// Records nothing on a channel that no instrument uses.
    void key_down(int32_t channel, int64_t pitch, int64_t velocity, const PlayPosition& position);
    /// Ends the oldest held note of that pitch.
    void key_up(int64_t pitch, int64_t clock_usec);

    void grow_held_notes(int64_t clock_usec) const;
    bool has_held_notes() const { return !open_recorded_notes.empty(); }

    /// Lets go of the held notes, which keep the length they have.
    void clear() { open_recorded_notes.clear(); }

private:
    struct OpenRecordedNote {
        EntityId note = 0;
        int64_t pitch = 0;
        int64_t start_ticks = 0;
        EntityId instrument = 0;
        EntityId page = 0;
        int64_t page_start_usec = 0;
    };

    static void grow(OpenRecordedNote held, int64_t clock_usec);

    std::vector<OpenRecordedNote> open_recorded_notes;
};

} // namespace wh
