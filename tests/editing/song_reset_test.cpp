/*
 * Tests what a new Song resets, and where the delay reads before and after a load. The first test
 * compares a whole snapshot with one taken before any edit, and records which hooks are called.
 */
#include "fixture.hpp"

namespace wh::test {
namespace {

using SongReset = EditingTest;

TEST_F(SongReset, StartsOverSilentlyAndEndsSaved) {
    const std::string fresh = snapshot();
    add_selected_note(0);
    copy();
    Grid_swing_on_set_wrapped(true);

    std::vector<std::string> heard;
    // The hooks installed below refer to `heard`, a local, so the earlier ones are put back before
    // the test ends.
    const ModelHooks earlier_hooks = hooks();
    hooks().gdata_notify_edit_applied = [&](const EditRecord&) { heard.push_back("edit"); };
    hooks().emit_on_state_refresh = [&] { heard.push_back("refresh"); };
    hooks().my_gui_request_title_update = [&] { heard.push_back("title"); };
    hooks().midi_out_send_instrument_states = [&] { heard.push_back("instruments"); };
    const Song next;
    hooks() = earlier_hooks;

    // No "edit" may be heard: the reset is not announced as an edit, and the refresh comes first.
    EXPECT_THAT(heard, ElementsAre("refresh", "title", "instruments"));
    EXPECT_EQ(snapshot(), fresh);
    EXPECT_EQ(next.page, 1u);
    EXPECT_EQ(editing_page_get(), next.page);
    EXPECT_EQ(debug_edits_count(), 0);
    EXPECT_FALSE(has_unsaved_changes());
    EXPECT_FALSE(selection_copy_has_content());
}

// A time of 0.5 puts reading 22,050 behind: 100,000 - 22,050 = 77,950. From 0 the result is
// negative and is not clamped.
TEST_F(SongReset, TheDelayReadsOneDelayTimeBehind) {
    DelayUnit_append_pos_set(100'000);
    DelayUnit_time_set_wrapped(0.5f);
    EXPECT_EQ(DelayUnit_playback_pos_get(), 77'950);
    DelayUnit_append_pos_set(0);
    finish_song_load();
    EXPECT_EQ(DelayUnit_playback_pos_get(), -22'050);
}

} // namespace
} // namespace wh::test
