/*
 * Converts between song ticks or pitches and the piano roll's world coordinates, reading the cell
 * sizes from the model's grid at each call, so a stored result goes stale once the grid changes.
 */
#include "editing/world.hpp"

#include "editing/arithmetic.hpp"
#include "editing/musical_time.hpp"
#include "editing/pitch_guide.hpp"

namespace wh {
namespace {

float ticks_per_beat() {
    return static_cast<float>(usable_ticks_per_beat());
}

float rows_to_world(int64_t rows) {
    return static_cast<float>(rows) * model_state().grid.cell_world_height;
}

} // namespace

float song_pos_to_world_x(int64_t song_pos) {
    return static_cast<float>(song_pos) / ticks_per_beat() * model_state().grid.beat_world_width;
}

int64_t world_x_to_song_pos(float x) {
    return saturating_floor(x / model_state().grid.beat_world_width * ticks_per_beat());
}

float pitch_to_world_y(int64_t pitch, int64_t low, int64_t high) {
    return rows_to_world(saturating_sub(high, low)) - rows_to_world(saturating_sub(pitch, low));
}

int32_t world_y_to_pitch(float y, int64_t low, int64_t high) {
    // The bottom edge of the lowest row, one row more than `high - low`. For pitches 48 to 59 it
    // lies 12 rows down, so a `y` of 11.5 rows is half a row up, floored to 0, which gives 48.
    const float bottom = rows_to_world(saturating_add(saturating_sub(high, low), 1));
    const int64_t rows_up = saturating_floor((bottom - y) / model_state().grid.cell_world_height);
    return saturating_cast<int32_t>(saturating_add(low, rows_up));
}

NoteAndOctave pitch_to_note_and_octave(int32_t pitch) {
    return {pitch % pitch_class_count, pitch / pitch_class_count - 1};
}

bool is_black_key(int32_t pitch_class) {
    constexpr std::array black_keys = {1, 3, 6, 8, 10};
    return std::ranges::find(black_keys, pitch_class) != black_keys.end();
}

} // namespace wh
