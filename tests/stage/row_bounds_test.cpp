// A row's bounds, kept up to date edit by edit, must always be those that a walk of the row would give.
#include "model/accessors.hpp"
#include "model/history.hpp"
#include "model/hooks.hpp"
#include "stage/row_bounds.hpp"
#include "support/song.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace wh::test {
namespace {

using Bounds = std::array<int64_t, 3>; ///< Lowest and highest pitch, longest length.

// Starts from inverted extremes, so that the first note sets both ends. An empty row gives
// {highest_int64, lowest_int64, 0}, and the kept bounds must match that too once every note is
// removed.
Bounds walked(const InstrumentContents& row) {
    Bounds bounds{highest_int64, lowest_int64, 0};
    for (const Note& note : row.notes) {
        bounds = {std::min(bounds[0], note.pitch.get()), std::max(bounds[1], note.pitch.get()),
                  std::max(bounds[2], note.length.get())};
    }
    return bounds;
}

// Puts the kept bounds in the order of walked(), so that one comparison covers all three.
Bounds known(const InstrumentContents& row) {
    const NoteRowBounds& bounds = note_row_bounds(row);
    return {bounds.low_pitch, bounds.high_pitch, bounds.longest};
}

// Sends the edits of a test to note_row_bounds_notice_edit through the hook, and puts the former
// hook back afterwards.
struct RowBounds : testing::Test, Song {
    RowBounds() { hooks().my_gui_on_edit_applied = note_row_bounds_notice_edit; }
    ~RowBounds() override { hooks().my_gui_on_edit_applied = previous; }

    // Initialised before the constructor's body runs, so it holds the hook from before the fixture
    // set its own.
    Hook<const EditRecord&> previous = hooks().my_gui_on_edit_applied;
};

struct EditCase {
    const char* name;
    std::function<void(EntityId low, EntityId high, EntityId inner)> edit;
};

TEST_F(RowBounds, FollowEveryEditThatWidensOrNarrowsThem) {
    const EditCase cases[] = {
        {"a pitch raised past the top",
         [](EntityId, EntityId, EntityId inner) { Note_pitch_set(inner, 90); }},
        {"the top note lowered", [](EntityId, EntityId high, EntityId) { Note_pitch_set(high, 61); }},
        {"the bottom note raised", [](EntityId low, EntityId, EntityId) { Note_pitch_set(low, 65); }},
        {"the bottom note raised to the top",
         [](EntityId low, EntityId, EntityId) { Note_pitch_set(low, 80); }},
        {"the top note lowered by steps past another",
         [](EntityId, EntityId high, EntityId) {
             // With the others at 40 and 60, the top falls to 70 and then to 60; at 30 this note
             // becomes the bottom, and at 45 the bottom goes back to 40.
             for (const int64_t pitch : {70, 50, 30, 45}) {
                 Note_pitch_set(high, pitch);
             }
         }},
        {"a note sent far off the keyboard and back",
         [](EntityId, EntityId, EntityId inner) {
             // Widens one end, then the other; each return to between 40 and 80 has to narrow the
             // bounds again.
             for (const int64_t pitch : {0x7FFF, 61, -0x8000, 62}) {
                 Note_pitch_set(inner, pitch);
             }
         }},
        {"the longest note shortened", [](EntityId, EntityId high, EntityId) { Note_length_set(high, 10); }},
        {"a note lengthened", [](EntityId low, EntityId, EntityId) { Note_length_set(low, 500); }},
        {"a note moved in time", [](EntityId low, EntityId, EntityId) { Note_song_pos_set(low, 2000); }},
        {"the top note removed",
         [this](EntityId, EntityId high, EntityId) {
             InstrumentContents_notes_destroy(instrument, page, high);
         }},
        {"an inner note removed",
         [this](EntityId, EntityId, EntityId inner) {
             InstrumentContents_notes_destroy(instrument, page, inner);
         }},
        {"a lower note added", [this](EntityId, EntityId, EntityId) { add_note(100, 20, 30); }},
        {"a longer note added", [this](EntityId, EntityId, EntityId) { add_note(100, 62, 900); }},
        {"every note removed",
         [this](EntityId low, EntityId high, EntityId inner) {
             for (const EntityId note : {low, high, inner}) {
                 InstrumentContents_notes_destroy(instrument, page, note);
             }
         }},
    };
    for (const EditCase& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case meets the bounds as a first look leaves them, not as the cases before it did.
        note_row_bounds_forget();
        const EntityId low = add_note(0, 40, 48);
        const EntityId high = add_note(48, 80, 200);
        const EntityId inner = add_note(96, 60, 48);
        // This look sets up the bounds that the edit then has to keep.
        EXPECT_EQ(known(row()), walked(row()));
        each.edit(low, high, inner);
        EXPECT_EQ(known(row()), walked(row()));
        undo();
        EXPECT_EQ(known(row()), walked(row()));
        redo();
        EXPECT_EQ(known(row()), walked(row()));
        // The cases leave different numbers of notes, so the row is emptied from the front until
        // none is left for the next case to meet.
        while (!row().notes.empty()) {
            InstrumentContents_notes_destroy(instrument, page, row().notes[0].id);
        }
    }
}

TEST_F(RowBounds, AreWorkedOutAgainAfterAChangeThatWasNotTold) {
    add_note(0, 80, 48);
    add_note(48, 60, 48);
    EXPECT_EQ(known(row()), walked(row()));
    {
        // As a reader fills a song.
        const WriteLock lock;
        // Written straight into the note, with no accessor to tell of it: the top falls from 80 to
        // 70.
        row().notes[0].pitch = 70; // the highest note
    }
    add_note(96, 65, 10); // told, and within the bounds
    // The told note would change nothing in stale bounds of 60 to 80, so an answer of 60 to 70
    // shows that the untold change was found.
    EXPECT_EQ(known(row()), walked(row()));
}

} // namespace
} // namespace wh::test
