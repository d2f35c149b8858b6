/*
 * Tests the lock around the song's model, first through its counts and a probe from a second
 * thread, then under load. Lock objects and undo groups hold the gate for as long as their scope
 * lasts, so the braces in a test decide what is held at each check. In the last test one thread
 * edits, undoes and replaces the song while another reads it pass after pass.
 */
#include "bare_model.hpp"

#include <future>
#include <thread>

namespace wh::test {
namespace {

using Gate = BareModel;

bool another_thread_may_read() {
    return std::async(std::launch::async,
                      [] {
                          const bool entered = other_thread_reading_try_begin();
                          other_thread_reading_end();
                          return entered;
                      })
        .get();
}

TEST_F(Gate, ReadersStayOutUntilTheOutermostWriterLeaves) {
    {
        const WriteLock outer;
        { const WriteLock inner; }
        EXPECT_FALSE(another_thread_may_read());
    }
    EXPECT_TRUE(another_thread_may_read());
    // One probe was refused and one let in, and both called the end, yet the count is back at 0.
    EXPECT_EQ(edit_context().gate.readers, 0);
}

TEST_F(Gate, AThreadNeverWaitsForItself) {
    {
        const ReadLock reading;
        add_note(0);
    }
    const ShortUndoGroup group;
    const ReadLock reading;
    EXPECT_EQ(edit_context().gate.readers, 1);
}

TEST_F(Gate, AReaderSeesWholeListsAndGroupsWhileTheSongIsEditedUndoneAndReplaced) {
    std::atomic<int> passes = 0;
    const std::jthread reader([&passes](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            const ReadLock lock;
            for (InstrumentContents& contents : model_state().instrument_contents) {
                for (Note note : contents.notes) {
                    ASSERT_NE(try_find_note(note.id), nullptr);
                    note_set_playing_direct(*try_find_note(note.id), !note.playing);
                }
                ASSERT_EQ(contents.selected_notes.size(), contents.notes.size());
                ASSERT_EQ(Page_name_get(contents.page_id).value_or("a").front(), 'a');
            }
            ++passes;
        }
    });

    // A failed assertion only leaves the reader's lambda. The passes would then stop growing, and
    // without the check of HasFailure the loop might never end.
    for (int round = 0; (round < 20 || passes < 200) && !HasFailure(); ++round) {
        for (int64_t step = 0; step < 40; ++step) {
            EntityId note = 0;
            {
                // The note and its selection must appear together, or the reader could find the
                // two lists differing in size.
                const ShortUndoGroup group;
                note = add_note(step * 7 % 31);
                InstrumentContents_selected_notes_append(instrument, page, note);
            }
            Note_song_pos_set(note, step * 11 % 29);
            Note_pitch_set(note, step);
            Page_name_set(page, std::string(step + 1, 'a'));
        }
        for (int step = 0; step < 50; ++step) {
            undo();
        }
        init();
        instrument = instruments_create();
        page = pages_create();
        instrument_contents_create(instrument, page);
    }
}

} // namespace
} // namespace wh::test
