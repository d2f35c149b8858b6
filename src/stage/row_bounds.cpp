#include "stage/row_bounds.hpp"

#include "model/lookup.hpp"
#include "model/rows.hpp"

#include <array>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

namespace wh {
namespace {

/// How many notes of a row have each pitch, from the lowest it has held on, and each length.
struct Tallies {
    int64_t first_pitch = 0;
    std::vector<int64_t> pitches;
    std::map<int64_t, int64_t> lengths;
};

struct RowEntry {
    NoteRowBounds bounds;
    /// Counted on the first edit that may narrow the bounds, and kept from then on, so that a row that
    /// is only ever added to never pays for them.
    std::optional<Tallies> tallies;
};

struct KnownBounds {
    uint64_t change_count = 0; ///< of the song, once the last change that was told here had been written
    /// By the row's list of notes, which stays where it is while the row is in the song.
    std::unordered_map<const ModelList<Note>*, RowEntry> rows;
};

KnownBounds& known() {
    static KnownBounds instance;
    return instance;
}

void widen(NoteRowBounds& bounds, int64_t pitch, int64_t length) {
    bounds.low_pitch = std::min(bounds.low_pitch, pitch);
    bounds.high_pitch = std::max(bounds.high_pitch, pitch);
    bounds.longest = std::max(bounds.longest, length);
}

NoteRowBounds bounds_of(const ModelList<Note>& notes) {
    NoteRowBounds bounds;
    for (const Note& note : notes) {
        widen(bounds, note.pitch.get(), note.length.get());
    }
    return bounds;
}

/// The pitches of a row that a script has spread wider than this are counted as lengths are.
constexpr int64_t widest_counted_pitches = 1 << 12;

void count_pitch(Tallies& tallies, int64_t pitch, int64_t step) {
    if (tallies.pitches.empty()) {
        tallies.first_pitch = pitch;
    } else if (pitch < tallies.first_pitch) {
        tallies.pitches.insert(tallies.pitches.begin(), static_cast<size_t>(tallies.first_pitch - pitch), 0);
        tallies.first_pitch = pitch;
    }
    const auto slot = static_cast<size_t>(pitch - tallies.first_pitch);
    if (slot >= tallies.pitches.size()) {
        tallies.pitches.resize(slot + 1);
    }
    tallies.pitches[slot] += step;
}

void count_length(Tallies& tallies, int64_t length, int64_t step) {
    const auto found = tallies.lengths.try_emplace(length).first;
    if ((found->second += step) <= 0) {
        tallies.lengths.erase(found);
    }
}

/// Null where the row's pitches are spread too wide to count them one by one.
std::optional<Tallies> tallies_of(const ModelList<Note>& notes, const NoteRowBounds& reach) {
    if (saturating_sub(reach.high_pitch, reach.low_pitch) >= widest_counted_pitches) {
        return std::nullopt;
    }
    Tallies tallies;
    for (const Note& note : notes) {
        count_pitch(tallies, note.pitch.get(), 1);
        count_length(tallies, note.length.get(), 1);
    }
    return tallies;
}

int64_t notes_of_pitch(const Tallies& tallies, int64_t pitch) {
    return tallies.pitches[static_cast<size_t>(pitch - tallies.first_pitch)];
}

/// After a note of `pitch` has gone: the pitch bounds move inwards to the next pitch that notes still have.
void narrow_pitches(NoteRowBounds& bounds, const Tallies& tallies, int64_t pitch) {
    if (notes_of_pitch(tallies, pitch) > 0 || (pitch != bounds.low_pitch && pitch != bounds.high_pitch)) {
        return;
    }
    int64_t low = bounds.low_pitch;
    int64_t high = bounds.high_pitch;
    while (low <= high && notes_of_pitch(tallies, low) == 0) {
        ++low;
    }
    while (high >= low && notes_of_pitch(tallies, high) == 0) {
        --high;
    }
    bounds.low_pitch = low <= high ? low : highest_int64;
    bounds.high_pitch = low <= high ? high : lowest_int64;
}

constexpr std::array<int64_t, 2> no_note{lowest_int64, 0}; ///< No pitch a note can have.

/// Whether a note of these values may have been all that held the bounds where they are.
bool on_edge(const NoteRowBounds& bounds, int64_t pitch, int64_t length) {
    return pitch == bounds.low_pitch || pitch == bounds.high_pitch || length == bounds.longest;
}

/// The row's notes have, by one edit, lost a note of the pitch and length `gone` and gained one of `added`;
/// `no_note` stands for either that is not there.
void follow(RowEntry& entry, const ModelList<Note>& notes, std::array<int64_t, 2> gone,
            std::array<int64_t, 2> added) {
    const bool adds = added[0] != no_note[0];
    const bool takes = gone[0] != no_note[0];
    if (!entry.tallies) {
        if (!takes || !on_edge(entry.bounds, gone[0], gone[1])) {
            widen(entry.bounds, added[0], added[1]);
            return;
        }
        // Counted from the notes as they now are, which the edit has already reached.
        entry.bounds = bounds_of(notes);
        entry.tallies = tallies_of(notes, entry.bounds);
        return;
    }
    Tallies& tallies = *entry.tallies;
    NoteRowBounds& bounds = entry.bounds;
    if (adds && saturating_sub(std::max(bounds.high_pitch, added[0]), std::min(bounds.low_pitch, added[0])) >=
                    widest_counted_pitches) {
        entry.tallies.reset();
        widen(bounds, added[0], added[1]);
        return;
    }
    if (gone[0] != added[0]) {
        if (adds) {
            count_pitch(tallies, added[0], 1);
            widen(bounds, added[0], 0);
        }
        if (takes) {
            count_pitch(tallies, gone[0], -1);
            narrow_pitches(bounds, tallies, gone[0]);
        }
    }
    if (gone[1] != added[1]) {
        if (adds) {
            count_length(tallies, added[1], 1);
        }
        if (takes) {
            count_length(tallies, gone[1], -1);
        }
        bounds.longest = tallies.lengths.empty() ? 0 : tallies.lengths.rbegin()->first;
    }
}

RowEntry* entry_of(const ModelList<Note>& notes) {
    const auto found = known().rows.find(&notes);
    return found == known().rows.end() ? nullptr : &found->second;
}

/// A note's pitch or length has moved from the edit's old value to its present one.
void notice_note_field(const EditRecord& edit, bool is_pitch) {
    const Location<Note> location = find_with_list<Note>(edit.owner.id);
    RowEntry* entry = location.list ? entry_of(*location.list) : nullptr;
    if (!entry) {
        return;
    }
    const Note& note = *location.record();
    const std::array<int64_t, 2> now{note.pitch.get(), note.length.get()};
    std::array<int64_t, 2> before = now;
    before[is_pitch ? 0 : 1] = edit.old_value<int64_t>();
    follow(*entry, *location.list, before, now);
}

void notice_note_insert(const EditRecord& edit) {
    const InstrumentContents* row = try_find_instrument_contents(edit.owner.id, edit.owner.page_id);
    RowEntry* entry = row ? entry_of(row->notes) : nullptr;
    if (!entry) {
        return;
    }
    const auto& change = std::get<ElementChange>(edit.payload);
    const size_t hint = change.index;
    const bool at_hint = hint < row->notes.size() && row->notes[hint].id == change.key.id;
    if (const Note* note = at_hint ? &row->notes[hint] : find_in(row->notes, change.key.id)) {
        follow(*entry, row->notes, no_note, {note->pitch.get(), note->length.get()});
    } else {
        known().rows.erase(&row->notes);
    }
}

void notice_note_remove(const EditRecord& edit) {
    const InstrumentContents* row = try_find_instrument_contents(edit.owner.id, edit.owner.page_id);
    RowEntry* entry = row ? entry_of(row->notes) : nullptr;
    if (!entry) {
        return;
    }
    // The removal has moved the note into its parcel.
    const auto& parcel = std::get<ElementChange>(edit.payload).parcel;
    if (const auto* held = static_cast<const Parcel<Note>*>(parcel.get()); held && *held) {
        follow(*entry, row->notes, {(*held)->pitch.get(), (*held)->length.get()}, no_note);
    } else {
        known().rows.erase(&row->notes);
    }
}

} // namespace

const NoteRowBounds& note_row_bounds(const InstrumentContents& row) {
    KnownBounds& bounds = known();
    // A change that was not told here may have moved or freed the rows, so all that was known goes at once.
    if (bounds.change_count != song_change_count()) {
        bounds.rows.clear();
        bounds.change_count = song_change_count();
    }
    const auto [found, is_new] = bounds.rows.try_emplace(&row.notes);
    if (is_new) {
        found->second.bounds = bounds_of(row.notes);
    }
    return found->second.bounds;
}

void note_row_bounds_notice_edit(const EditRecord& edit) {
    KnownBounds& bounds = known();
    if (!song_changed_only_by_last_edit_since(bounds.change_count)) {
        bounds.rows.clear();
    }
    switch (edit.tag) {
    case WH_EDIT_TAG_Note_pitch:
    case WH_EDIT_TAG_Note_length:
        notice_note_field(edit, edit.tag == WH_EDIT_TAG_Note_pitch);
        break;
    case WH_EDIT_TAG_InstrumentContents_notes_INSERT:
        notice_note_insert(edit);
        break;
    case WH_EDIT_TAG_InstrumentContents_notes_REMOVE:
        notice_note_remove(edit);
        break;
    case WH_EDIT_TAG_instrument_contents_INSERT:
    case WH_EDIT_TAG_instrument_contents_REMOVE:
        // A row that goes leaves its place to be taken by another.
        bounds.rows.clear();
        break;
    default:
        break;
    }
    bounds.change_count = song_change_count();
}

void note_row_bounds_forget() {
    known().rows.clear();
}

} // namespace wh
