// What the tests of the editing layer share.
#pragma once

#include "support/song.hpp"

#include <gmock/gmock.h>

namespace wh::test {

using testing::ElementsAre;
using testing::IsEmpty;

/// A test fails if it leaves a reported error unread.
struct EditingTest : testing::Test, Song {
    void TearDown() override { EXPECT_THAT(errors.take(), IsEmpty()); }

    /// Runs the operation and checks that it changes the song as exactly one step of the history.
    static void as_one_step(auto operation) {
        const std::string before = snapshot(SnapshotOf::Undoable);
        operation();
        const std::string after = snapshot(SnapshotOf::Undoable);
        EXPECT_NE(after, before);
        undo();
        EXPECT_EQ(snapshot(SnapshotOf::Undoable), before);
        redo();
        EXPECT_EQ(snapshot(SnapshotOf::Undoable), after);
    }

    static void expect_no_change(auto operation) {
        const std::string before = snapshot();
        const int32_t edits = debug_edits_count();
        operation();
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(debug_edits_count(), edits);
    }

    static SongSpan span_of(EntityId note) { return {Note_song_pos_get(note), Note_length_get(note)}; }

    static constexpr EntityId missing = 9999;
};

} // namespace wh::test
