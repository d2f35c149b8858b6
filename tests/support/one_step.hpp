// The check that an operation is one step of the undo history.
#pragma once

#include "support/song.hpp"

#include <gtest/gtest.h>

namespace wh::test {

/// Runs the operation, and checks that it changed the song and that one undo takes all of it back.
void as_one_step(auto operation) {
    const std::string before = snapshot(SnapshotOf::Undoable);
    operation();
    const std::string after = snapshot(SnapshotOf::Undoable);
    EXPECT_NE(after, before);
    undo();
    EXPECT_EQ(snapshot(SnapshotOf::Undoable), before);
    redo();
    EXPECT_EQ(snapshot(SnapshotOf::Undoable), after);
}

} // namespace wh::test
