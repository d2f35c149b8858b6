// The fixture for tests of the whole editor. A test fails if it leaves a report that it has not taken.
#pragma once

#include "support/editor.hpp"
#include "support/song.hpp"

#include <gmock/gmock.h>

namespace wh::test {

class EditorTest : public testing::Test, public Editor {
protected:
    using Editor::Editor;

    void TearDown() override {
        stop();
        EXPECT_THAT(log.errors(), testing::IsEmpty());
    }

    static ModelList<Note>& notes() {
        return find_instrument_contents(instruments_at(0), editing_page_get())->notes;
    }

    void draw_note(int64_t song_pos, int64_t pitch) {
        click(on_stage(song_pos + 4, pitch));
        frames();
    }

    /// Runs `action`, and checks that it changed the song by exactly one step of the history.
    void expect_one_step(const std::function<void()>& action) {
        const std::string before = snapshot(SnapshotOf::Undoable);
        action();
        const std::string after = snapshot(SnapshotOf::Undoable);
        EXPECT_NE(after, before);
        command(WH_Command_Edit_Undo);
        EXPECT_EQ(snapshot(SnapshotOf::Undoable), before);
        command(WH_Command_Edit_Redo);
        EXPECT_EQ(snapshot(SnapshotOf::Undoable), after);
    }
};

} // namespace wh::test
