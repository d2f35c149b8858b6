// What the window shows after a change that came without a pointer's motion over the stage.
#include "files/file_io.hpp"
#include "support/editor_test.hpp"
#include "support/window_checks.hpp"

namespace wh::test {
namespace {

using namespace godot;

using KeptState = EditorTest;

TEST_F(KeptState, AThemeColourSetOnTheWindowShowsAtOnce) {
    const Color marked(0.1f, 0.7f, 0.3f);
    const auto shows_marked = [&] {
        return std::ranges::any_of(drawn_vertices(),
                                   [&](const host::Vertex& each) { return each.color == marked; });
    };
    for (const char* property : {"page_background_color", "color_button_background"}) {
        // The colour must be absent at first, or finding it later would prove nothing. For the
        // same reason the old colour is put back at the end of each round.
        ASSERT_FALSE(shows_marked());
        const Color before = window().get(property);
        window().set(property, marked);
        frames(2);
        EXPECT_TRUE(shows_marked()) << property;
        expect_fresh_window_picture(*this);
        window().set(property, before);
        frames(2);
    }
}

TEST_F(KeptState, TheHoverFollowsTheViewThatAnImportFits) {
    const Vector2 over_stage = custom_rect(0).get_center();
    // The pointer comes to rest before the import and does not move again, so the hover can't be
    // put right by a motion.
    input().move(over_stage);
    frames(2);
    ASSERT_TRUE(file_io->import_midi("/usr/share/games/openttd/baseset/openmsx/flying_scotsman.mid"));
    frames(2);
    // The import changed the view under the resting pointer, so a hover kept from before would
    // point at the wrong place.
    expect_fresh_hover(*this);
    expect_fresh_window_picture(*this);
}

} // namespace
} // namespace wh::test
