#include "stage/row_bounds.hpp"

#include <unordered_map>

namespace wh {
namespace {

struct KnownBounds {
    uint64_t change_count = 0; ///< of the song, when they were worked out
    std::unordered_map<const InstrumentContents*, NoteRowBounds> rows;
};

NoteRowBounds bounds_of(const InstrumentContents& row) {
    NoteRowBounds bounds;
    for (const Note& note : row.notes) {
        bounds.low_pitch = std::min(bounds.low_pitch, note.pitch.get());
        bounds.high_pitch = std::max(bounds.high_pitch, note.pitch.get());
        bounds.longest = std::max(bounds.longest, note.length.get());
    }
    return bounds;
}

} // namespace

const NoteRowBounds& note_row_bounds(const InstrumentContents& row) {
    static KnownBounds known;
    // An edit anywhere may have moved or freed the rows, so all that was known goes at once.
    if (known.change_count != song_change_count()) {
        known.rows.clear();
        known.change_count = song_change_count();
    }
    const auto [found, is_new] = known.rows.try_emplace(&row);
    if (is_new) {
        found->second = bounds_of(row);
    }
    return found->second;
}

} // namespace wh
