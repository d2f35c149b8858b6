// The piano roll's world coordinates: x grows with song time, y downwards from a stage group's top edge.
#pragma once

#include <cstdint>

namespace wh {

float song_pos_to_world_x(int64_t song_pos);
int64_t world_x_to_song_pos(float x);

/// The top of the pitch's row, in a group that shows the pitches `low` to `high`.
float pitch_to_world_y(int64_t pitch, int64_t low, int64_t high);

/// A `y` on the line between two rows belongs to the upper one.
int32_t world_y_to_pitch(float y, int64_t low, int64_t high);

struct NoteAndOctave {
    int32_t note = 0;   ///< 0 is C; negative for a negative pitch
    int32_t octave = 0; ///< middle C, pitch 60, starts octave 4
};

NoteAndOctave pitch_to_note_and_octave(int32_t pitch);

bool is_black_key(int32_t pitch_class);

} // namespace wh
