/*
 * Tests rendering a song to a WAV file while the editor keeps running frames. The fixture fills a
 * page with four long notes, so that a render is still under way when a test interferes with it.
 * Tests start one through the File menu, take the Cancel button as the sign that it is running,
 * and then compare the bytes on disk, the folder's file names and the song's snapshot.
 */
#include "playback/synth.hpp"
#include "support/editor_test.hpp"

#include <fstream>
#include <sstream>

using namespace godot;
using testing::ElementsAre;
using testing::SizeIs;
namespace fs = std::filesystem;

namespace wh::test {
namespace {

constexpr int64_t beat = 192;

class Rendering : public EditorTest {
protected:
    /// Long enough to take a good many frames, however fast the machine.
    Rendering() {
        // 4 * 60 beats of 192 ticks are 46,080 ticks, and the four notes sound for the whole of
        // it.
        Page_length_set(editing_page_get(), 4 * 60 * beat);
        for (const int64_t pitch : {48, 55, 60, 64}) {
            InstrumentContents_notes_create_construct(instruments_at(0), editing_page_get(), 0, pitch,
                                                      4 * 60 * beat, 100, false, false, 0, 0);
        }
        frames();
    }

    /// Chooses File > Render, and lets a frame pass.
    void render_to(const char* name) {
        // The path has to be handed over before the menu item that asks for it is chosen.
        answer(temp_dir() / name);
        choose("File", {"Render"});
    }

    bool is_rendering() { return shows("Cancel"); }

    void finish_rendering() {
        // The bound turns a render that never ends into a failure instead of a hang. ASSERT_LT
        // leaves only this helper, so the calling test still goes on.
        for (int frame = 0; is_rendering(); ++frame) {
            ASSERT_LT(frame, 100'000);
            frames();
        }
    }

    // A file that can't be opened yields an empty string, the same as an empty file.
    std::string bytes_of(const char* name) const {
        std::ostringstream bytes;
        bytes << std::ifstream(temp_dir() / name, std::ios::binary).rdbuf();
        return bytes.str();
    }

    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(temp_dir())) {
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename());
            }
        }
        // A directory iterator promises no order, and the tests compare against a fixed list.
        std::ranges::sort(names);
        return names;
    }
};

TEST_F(Rendering, GoesOnOverFramesAndWritesWhatAScriptsRenderWrites) {
    render_to("tune.wav");
    ASSERT_TRUE(is_rendering());
    EXPECT_TRUE(shows("Rendering tune.wav"));
    // The target name must not appear before the render is complete.
    EXPECT_FALSE(fs::exists(temp_dir() / "tune.wav"));
    finish_rendering();

    ASSERT_TRUE(dialog());
    EXPECT_EQ(host::to_utf8(dialog()->get_text()),
              "Rendered the song to " + (temp_dir() / "tune.wav").string());
    answer_dialog(true);

    synth->render_song((temp_dir() / "script.wav").c_str());
    EXPECT_EQ(dialog(), nullptr) << "a script is not told";
    // Two minutes at 120 beats a minute.
    EXPECT_EQ(bytes_of("tune.wav").size(), 44u + 120 * 44100 * 4);
    // Needs both renders to come out the same to the byte, whether spread over frames or done in
    // one call.
    EXPECT_EQ(bytes_of("tune.wav"), bytes_of("script.wav"));
    EXPECT_FALSE(is_rendering());
}

TEST_F(Rendering, TakesNoEditAndNoCommandMeanwhileNotEvenAnotherRender) {
    const std::string song = snapshot();
    render_to("tune.wav");
    ASSERT_TRUE(is_rendering());

    click(on_stage(4 * beat, 72));
    key("Ctrl+Z");
    midi({0x90, 60, 100});
    command(WH_Command_File_New);
    render_to("other.wav");
    // Asks again without going through the menu, so the refusal can't rest on the menu alone.
    window().start_render(String::utf8((temp_dir() / "other.wav").c_str()));
    frames(2);
    ASSERT_TRUE(is_rendering());
    finish_rendering();

    frames(2);
    EXPECT_EQ(snapshot(), song);
    EXPECT_THAT(files(), ElementsAre("tune.wav"));
}

TEST_F(Rendering, EscapeOrCancelLeavesTheEarlierFileAsItWas) {
    write_file("tune.wav", "earlier");
    const auto cancel_by = [&](const std::function<void()>& cancel) {
        render_to("tune.wav");
        ASSERT_TRUE(is_rendering());
        cancel();
        frames(2);
        EXPECT_FALSE(is_rendering());
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(bytes_of("tune.wav"), "earlier");
        // A partly written file left under another name would show up here.
        EXPECT_THAT(files(), ElementsAre("tune.wav"));
    };
    cancel_by([&] { key("Escape"); });
    // The second round also shows that a render can start after one was cancelled.
    cancel_by([&] { click(at("Cancel")); });

    // The editor takes commands again.
    const bool snap = Grid_snap_on_get();
    command(WH_Command_Edit_ToggleGridSnap);
    EXPECT_NE(Grid_snap_on_get(), snap);
}

TEST_F(Rendering, ClosingTheWindowGivesTheRenderUpAndKeepsTheSong) {
    write_file("tune.wav", "earlier");
    const std::string song = snapshot();
    render_to("tune.wav");
    ASSERT_TRUE(is_rendering());
    // Stops the editor with the render unfinished; the relaunch below must still find the song.
    stop();
    EXPECT_EQ(bytes_of("tune.wav"), "earlier");
    EXPECT_THAT(files(), ElementsAre("tune.wav"));

    launch();
    EXPECT_EQ(snapshot(), song);
}

} // namespace
} // namespace wh::test
