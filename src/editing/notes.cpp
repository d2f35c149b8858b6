#include "editing/notes.hpp"

#include "editing/arithmetic.hpp"
#include "editing/event_track.hpp"
#include "editing/snap_grid.hpp"

#include <vector>

namespace wh {
namespace {

/// Moves what lies on the swung points of one amount of swing to those of another. A note's start and end
/// move each where it lies on a swung point, unless that would turn a note shorter than the shift inside out:
/// such a note keeps its length and puts its other end on the swung point instead. The reverse shift tells
/// these notes by that end, so it brings every note back, but for one that already lay on the new point.
class SwingShift {
public:
    SwingShift(float from_amount, float to_amount)
        : unit_(note_value_ticks(model_state().grid.swing_for_denom)),
          from_(swing_offset(unit_, from_amount)), to_(swing_offset(unit_, to_amount)) {}

    SongSpan of(const SongSpan& span) const {
        const int64_t start_shift = shift_at(span.song_pos);
        const int64_t end_shift = shift_at(saturating_add(span.song_pos, span.length));
        if (start_shift == end_shift) {
            return {saturating_add(span.song_pos, start_shift), span.length};
        }
        const int64_t start = saturating_add(span.song_pos, start_shift);
        const int64_t end = saturating_add(span.song_pos, saturating_add(span.length, end_shift));
        if (start < end) {
            return {start, saturating_sub(end, start)};
        }
        // The point has moved past the end that lies off it.
        return start_shift != 0 ? SongSpan{saturating_sub(start, span.length), span.length}
                                : SongSpan{end, span.length};
    }

private:
    int64_t shift_at(int64_t song_pos) const {
        return floor_mod(song_pos, 2 * unit_) == unit_ + from_ ? to_ - from_ : 0;
    }

    int64_t unit_;
    int64_t from_;
    int64_t to_;
};

struct NoteMove {
    EntityId note = 0;
    SongSpan to;
};

std::vector<NoteMove> swing_moves(const SwingShift& shift) {
    std::vector<NoteMove> moves;
    for_each_instrument_row(model_state().editing_page, [&](const InstrumentContents& row) {
        for (const Note& note : row.notes) {
            const SongSpan span{note.song_pos, note.length};
            if (const SongSpan moved = shift.of(span); moved != span) {
                moves.push_back({note.id, moved});
            }
        }
    });
    return moves;
}

void commit_take(InstrumentContents& row) {
    ModelList<Note> take;
    {
        const WriteLock lock;
        take = std::exchange(row.recording_notes, {});
    }
    for (Note& note : take) {
        if (model_state().player.quantize) {
            const SongSpan span = quantize_span(note.song_pos, note.length);
            note.song_pos = span.song_pos;
            note.length = span.length;
        }
        InstrumentContents_notes_insert_value(row.instrument_id, row.page_id, note);
    }
}

/// Calls `visit(row)` for the editing page's row of each instrument that a stage group shows.
void for_each_grouped_row(auto visit) {
    const ModelState& song = model_state();
    for (const StageGroup& group : song.stage_groups) {
        for (const EntityId instrument : group.instruments) {
            if (const InstrumentContents* row = find_instrument_contents(instrument, song.editing_page)) {
                visit(*row);
            }
        }
    }
}

PitchRange pitches_of_selected_notes(const InstrumentContents& row, PitchRange range) {
    for (const EntityId id : row.selected_notes) {
        if (const Note* note = find_in(row.notes, id)) {
            range.take_in(note->pitch);
        }
    }
    return range;
}

void transpose_row(const InstrumentContents& row, int64_t semitones) {
    for (const EntityId id : row.selected_notes) {
        if (Note* note = find_note(id)) {
            note_set_pitch(*note, saturating_add(note->pitch, semitones));
        }
    }
}

} // namespace

void apply_swing_to_notes(float amount, bool needs_commit) {
    const SwingShift shift(model_state().grid.swing_amount_previously_adjusted_notes, amount);
    const auto set_amount = needs_commit ? Grid_swing_amount_previously_adjusted_notes_set_needs_commit
                                         : Grid_swing_amount_previously_adjusted_notes_set;
    const auto set_song_pos = needs_commit ? Note_song_pos_set_needs_commit : Note_song_pos_set;
    const auto set_length = needs_commit ? Note_length_set_needs_commit : Note_length_set;

    set_amount(amount);
    // Moving a note reorders its list, so every move is worked out before the first is made.
    for (const NoteMove& move : swing_moves(shift)) {
        set_song_pos(move.note, move.to.song_pos);
        set_length(move.note, move.to.length);
    }
}

void commit_recording_notes() {
    const ShortUndoGroup step;
    for (const Page& page : model_state().pages) {
        for_each_instrument_row(page.id, commit_take);
    }
}

void quantize_selected_notes() {
    const ShortUndoGroup step;
    const Page* page = find_page(model_state().editing_page);
    if (!page) {
        return;
    }
    for_each_instrument_row(page->id, [](const InstrumentContents& row) {
        for (const EntityId id : row.selected_notes) {
            if (const Note* note = find_note(id)) {
                const SongSpan span = quantize_span(note->song_pos, note->length);
                Note_song_pos_set(id, span.song_pos);
                Note_length_set(id, span.length);
            }
        }
    });
}

int64_t transposition_within_keys(int64_t semitones, const PitchRange& pitches) {
    const int64_t room_above = std::max<int64_t>(saturating_sub(midi_key_count - 1, pitches.highest), 0);
    const int64_t room_below = std::max<int64_t>(pitches.lowest, 0);
    return std::clamp(semitones, -room_below, room_above);
}

void transpose_selected_notes(int64_t semitones) {
    const ShortUndoGroup step;
    PitchRange selected;
    for_each_grouped_row(
        [&](const InstrumentContents& row) { selected = pitches_of_selected_notes(row, selected); });
    const int64_t within_keys = transposition_within_keys(semitones, selected);
    if (within_keys != 0) {
        for_each_grouped_row([&](const InstrumentContents& row) { transpose_row(row, within_keys); });
    }
}

int32_t earliest_note_pos() {
    int64_t earliest = 0;
    int64_t page_start = 0;
    for (const Page& page : model_state().pages) {
        for_each_instrument_row(page.id, [&](const InstrumentContents& row) {
            if (!row.notes.empty()) {
                earliest = std::min(earliest, saturating_add(page_start, row.notes.front().song_pos));
            }
        });
        page_start = saturating_add(page_start, page.length);
    }
    return saturating_cast<int32_t>(earliest);
}

} // namespace wh
