#include "stage/row_bounds.hpp"

#include "model/lookup.hpp"
#include "model/rows.hpp"

#include <unordered_map>

namespace wh {
namespace {

struct RowEntry {
    NoteRowBounds bounds;
    bool stale = false; ///< An edit may have narrowed them.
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

void widen(NoteRowBounds& bounds, const Note& note) {
    bounds.low_pitch = std::min(bounds.low_pitch, note.pitch.get());
    bounds.high_pitch = std::max(bounds.high_pitch, note.pitch.get());
    bounds.longest = std::max(bounds.longest, note.length.get());
}

NoteRowBounds bounds_of(const InstrumentContents& row) {
    NoteRowBounds bounds;
    for (const Note& note : row.notes) {
        widen(bounds, note);
    }
    return bounds;
}

/// Whether a note of these values may have been all that held the bounds where they are.
bool on_edge(const NoteRowBounds& bounds, const Note& note) {
    const int64_t pitch = note.pitch.get();
    return pitch == bounds.low_pitch || pitch == bounds.high_pitch || note.length.get() == bounds.longest;
}

/// Whether a value that moved away from `edge` towards the inside may have been all that held it there.
bool left_edge(int64_t old_value, int64_t new_value, int64_t edge, bool inside_is_above) {
    return old_value == edge && (inside_is_above ? new_value > old_value : new_value < old_value);
}

RowEntry* entry_of(const ModelList<Note>& notes) {
    const auto found = known().rows.find(&notes);
    return found == known().rows.end() ? nullptr : &found->second;
}

/// A note's pitch or length moved from `old_value` to its present one.
void notice_note_field(const EditRecord& edit, bool is_pitch) {
    const Location<Note> location = find_with_list<Note>(edit.owner.id);
    RowEntry* entry = location.list ? entry_of(*location.list) : nullptr;
    if (!entry || entry->stale) {
        return;
    }
    const Note& note = *location.record();
    const int64_t old_value = edit.old_value<int64_t>();
    const int64_t new_value = is_pitch ? note.pitch.get() : note.length.get();
    const NoteRowBounds& bounds = entry->bounds;
    entry->stale = is_pitch ? left_edge(old_value, new_value, bounds.low_pitch, true) ||
                                  left_edge(old_value, new_value, bounds.high_pitch, false)
                            : left_edge(old_value, new_value, bounds.longest, false);
    widen(entry->bounds, note);
}

void notice_note_insert(const EditRecord& edit) {
    const InstrumentContents* row = try_find_instrument_contents(edit.owner.id, edit.owner.page_id);
    RowEntry* entry = row ? entry_of(row->notes) : nullptr;
    if (!entry || entry->stale) {
        return;
    }
    const auto& change = std::get<ElementChange>(edit.payload);
    const size_t hint = change.index;
    const bool at_hint = hint < row->notes.size() && row->notes[hint].id == change.key.id;
    if (const Note* note = at_hint ? &row->notes[hint] : find_in(row->notes, change.key.id)) {
        widen(entry->bounds, *note);
    } else {
        entry->stale = true;
    }
}

void notice_note_remove(const EditRecord& edit) {
    const InstrumentContents* row = try_find_instrument_contents(edit.owner.id, edit.owner.page_id);
    RowEntry* entry = row ? entry_of(row->notes) : nullptr;
    if (!entry || entry->stale) {
        return;
    }
    // The removal has moved the note into its parcel.
    const auto& parcel = std::get<ElementChange>(edit.payload).parcel;
    const auto* held = static_cast<const Parcel<Note>*>(parcel.get());
    entry->stale = !held || !*held || on_edge(entry->bounds, **held);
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
    if (is_new || found->second.stale) {
        found->second = {.bounds = bounds_of(row)};
    }
    return found->second.bounds;
}

void note_row_bounds_notice_edit(const EditRecord& edit) {
    KnownBounds& bounds = known();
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
