// The autosave that another thread writes while the song goes on changing.
#include "files/background_autosave.hpp"
#include "fixture.hpp"

#include <algorithm>
#include <thread>

namespace wh::test {
namespace {

using testing::SizeIs;

struct BackgroundAutosaveTest : FilesTest {
    std::optional<Failure> wait_for(BackgroundAutosave& autosave) {
        std::optional<Failure> result;
        while (!(result = autosave.take_result())) {
            std::this_thread::yield();
        }
        return result;
    }
};

// Under the thread sanitizer, this shows that the copy races with no change of the song.
TEST_F(BackgroundAutosaveTest, CopiesTheSongAsItStandsWhileItChanges) {
    files->init();
    add_note(0);
    BackgroundAutosave autosave;
    autosave.start("user://autosave.wh");
    // Notes come and go, lists grow and fields change meanwhile.
    for (int64_t step = 1; step < 400; ++step) {
        const EntityId note = add_note(step * 48, 60 + step % 12);
        Note_pitch_set(note, 61);
        if (step % 3 == 0) {
            undo();
        }
    }
    const size_t note_count = notes().size();
    const int64_t id_counter = edit_context().id_gen;
    ASSERT_EQ(wait_for(autosave), std::optional<Failure>(Failure()));

    ASSERT_TRUE(files->load_song("user://autosave.wh", true));
    EXPECT_GE(notes().size(), 1u);
    EXPECT_LE(notes().size(), note_count);
    EXPECT_LE(edit_context().id_gen, id_counter);
    expect_sound_song();
    EXPECT_TRUE(has_unsaved_changes());
    // New ids keep clear of those that the copy holds.
    const EntityId later = add_note(0);
    EXPECT_EQ(std::ranges::count(notes(), later, &Note::id), 1);
}

TEST_F(BackgroundAutosaveTest, SaysWhyItFailed) {
    files->init();
    BackgroundAutosave autosave;
    autosave.start("user://no folder/autosave.wh");
    const std::optional<Failure> result = wait_for(autosave);
    ASSERT_TRUE(result && *result);
    EXPECT_THAT(host::to_utf8(**result), HasSubstr("No file can be created"));
    EXPECT_EQ(autosave.take_result(), std::nullopt) << "once";
}

} // namespace
} // namespace wh::test
