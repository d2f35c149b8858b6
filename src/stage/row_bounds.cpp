#include "stage/row_bounds.hpp"

#include "model/kept.hpp"
#include "model/lookup.hpp"
#include "model/rows.hpp"

#include <map>
#include <optional>
#include <unordered_map>

namespace wh {
namespace {

/// How many notes of a row have each pitch and each length.
struct Tallies {
    std::map<int64_t, int64_t> pitches;
    std::map<int64_t, int64_t> lengths;
};

struct RowEntry {
    NoteRowBounds bounds;
    /// Counted on the row's first edit, and kept from then on, so that a row that is only ever drawn never
    /// pays for them.
    std::optional<Tallies> tallies;
};

struct KnownBounds {
    KeptState kept;
    /// By the row's list of notes, which stays where it is while the row is in the song.
    std::unordered_map<const ModelList<Note>*, RowEntry> rows;
};

KnownBounds& known() {
    static KnownBounds instance;
    return instance;
}

/// All that is known goes at once, while the song stands as it is now.
void forget_rows(KnownBounds& bounds) {
    bounds.rows.clear();
    bounds.kept.take_hold();
}

NoteRowBounds bounds_of(const ModelList<Note>& notes) {
    NoteRowBounds bounds;
    for (const Note& note : notes) {
        bounds.low_pitch = std::min(bounds.low_pitch, note.pitch.get());
        bounds.high_pitch = std::max(bounds.high_pitch, note.pitch.get());
        bounds.longest = std::max(bounds.longest, note.length.get());
    }
    return bounds;
}

void count(std::map<int64_t, int64_t>& tally, int64_t value, int64_t step) {
    const auto found = tally.try_emplace(value).first;
    if ((found->second += step) <= 0) {
        tally.erase(found);
    }
}

Tallies tallies_of(const ModelList<Note>& notes) {
    Tallies tallies;
    for (const Note& note : notes) {
        count(tallies.pitches, note.pitch.get(), 1);
        count(tallies.lengths, note.length.get(), 1);
    }
    return tallies;
}

NoteRowBounds bounds_of(const Tallies& tallies) {
    if (tallies.pitches.empty()) {
        return {};
    }
    return {.low_pitch = tallies.pitches.begin()->first,
            .high_pitch = tallies.pitches.rbegin()->first,
            .longest = tallies.lengths.rbegin()->first};
}

/// The pitch and length of a note that one edit has taken away or brought in.
struct NoteShape {
    int64_t pitch = 0;
    int64_t length = 0; ///< ticks
};

/// The row's notes have, by one edit, lost the note `gone` and gained the note `added`, where there is one.
void follow(RowEntry& entry, const ModelList<Note>& notes, std::optional<NoteShape> gone,
            std::optional<NoteShape> added) {
    if (!entry.tallies) {
        // Counted from the notes as they now are, which the edit has already reached.
        entry.tallies = tallies_of(notes);
    } else {
        for (const auto& [shape, step] : {std::pair(gone, -1), std::pair(added, 1)}) {
            if (shape) {
                count(entry.tallies->pitches, shape->pitch, step);
                count(entry.tallies->lengths, shape->length, step);
            }
        }
    }
    entry.bounds = bounds_of(*entry.tallies);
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
    const NoteShape now{note.pitch.get(), note.length.get()};
    NoteShape before = now;
    (is_pitch ? before.pitch : before.length) = edit.old_value<int64_t>();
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
        follow(*entry, row->notes, std::nullopt, NoteShape{note->pitch.get(), note->length.get()});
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
        follow(*entry, row->notes, NoteShape{(*held)->pitch.get(), (*held)->length.get()}, std::nullopt);
    } else {
        known().rows.erase(&row->notes);
    }
}

} // namespace

const NoteRowBounds& note_row_bounds(const InstrumentContents& row) {
    KnownBounds& bounds = known();
    // A change that was not told here may have moved or freed the rows.
    if (!bounds.kept.holds()) {
        forget_rows(bounds);
    }
    const auto [found, is_new] = bounds.rows.try_emplace(&row.notes);
    if (is_new) {
        found->second.bounds = bounds_of(row.notes);
    }
    return found->second.bounds;
}

void note_row_bounds_notice_edit(const EditRecord& edit) {
    KnownBounds& bounds = known();
    if (!bounds.kept.follow()) {
        forget_rows(bounds);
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
        forget_rows(bounds);
        break;
    default:
        break;
    }
}

void note_row_bounds_forget() {
    known().rows.clear();
}

} // namespace wh
