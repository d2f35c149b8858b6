// The real program with the real project, in a process of its own.

#include "display.hpp"
#include "support/editor.hpp"

#include <csignal>

namespace {

class RealEditor : public DisplayTest {
protected:
    // Builds one shell line. `options` come before the redirections, and each run truncates both
    // files, so contents("errors") tells of the latest run only. Nothing leads the line but the
    // quoted program, so a caller may put `env` and settings in front of it.
    std::string command(const std::string& options = "") const {
        return "'" EDITOR_PROGRAM "' --user-dir '" + path("user") + "' " + options + " >'" + path("out") +
               "' 2>'" + path("errors") + "'";
    }

    /// The default soundfont would take seconds to unpack at each start.
    void autosave_song_with_small_soundfont() const {
        // The copy must come after stop() and while `editor` is still in scope, since its user
        // folder is the source. Without options, std::filesystem::copy takes only the files
        // directly in that folder and throws if one of them already exists at the target.
        wh::test::Editor editor;
        wh::soundfont_path_set(wh::test::Editor::small_soundfont);
        editor.stop();
        std::filesystem::copy(editor.user_dir(), folder.user_dir());
    }
};

/// Notes are the only bright things on the grid. One that was drawn at `point` has snapped to somewhere near.
bool has_note(const QImage& picture, QPoint point) {
    // The search covers 49 by 49 pixels round the point. The two points of the undo test lie 200
    // by 100 pixels apart, so one note can't be taken for the other.
    constexpr int reach = 24;
    constexpr int bright = 160;
    for (int y = -reach; y <= reach; ++y) {
        for (int x = -reach; x <= reach; ++x) {
            if (picture.pixelColor(point + QPoint(x, y)).value() > bright) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(RealEditor, DrawsAndUndoesNotesAndKeepsThemWhenTerminated) {
    const QPoint kept(605, 408);
    const QPoint undone(805, 308);
    // Serves twice: its colour is what the grid's is compared with, and each click leaves the
    // pointer here, far outside the reach of has_note() round either point.
    const QPoint beside_the_stage(150, 600);
    const auto click = [](QPoint point) {
        xdotool("mousemove " + std::to_string(point.x()) + " " + std::to_string(point.y()) +
                " click 1 mousemove 150 600");
    };
    autosave_song_with_small_soundfont();
    Process editor(command());
    const auto shows_grid = [&] {
        const QImage picture = screen();
        return picture.pixelColor(kept) != picture.pixelColor(beside_the_stage);
    };
    ASSERT_TRUE(eventually(shows_grid)) << contents("errors");
    // The spot has to be dark before the click, or the later checks would prove nothing.
    EXPECT_FALSE(has_note(screen(), kept));

    click(kept);
    click(undone);
    ASSERT_TRUE(eventually([&] { return has_note(screen(), kept) && has_note(screen(), undone); }));
    xdotool("key ctrl+z");
    ASSERT_TRUE(eventually([&] { return !has_note(screen(), undone); }));
    // Zero means that the program took SIGTERM as a request and left in the normal way, which is
    // when the song has to be on disk for the second run below.
    EXPECT_EQ(editor.stop(SIGTERM), 0);
    // MatchesRegex has to match the whole text, so any further line of complaint fails the test.
    EXPECT_THAT(contents("errors"),
                testing::MatchesRegex("There is no sound device[^\n]*\n(There is no MIDI system[^\n]*\n)?"));

    folder.write_file("steps", "screenshot '" + path("restarted.png") + "'\n");
    // This run starts from the same user folder, so what it draws comes from the autosave.
    // std::system() returns when the program has ended, and only then is the picture read.
    ASSERT_EQ(std::system(command("--steps '" + path("steps") + "'").c_str()), 0) << contents("errors");
    const QImage restarted(path("restarted.png").c_str());
    EXPECT_TRUE(has_note(restarted, kept)) << "the key undid one step, and the autosave was written";
    EXPECT_FALSE(has_note(restarted, undone));
}

TEST_F(RealEditor, ClosingTheWindowAutosavesAndExitsWithZero) {
    const QPoint kept(605, 408);
    autosave_song_with_small_soundfont();
    Process editor(command());
    ASSERT_TRUE(eventually([&] { return screen().pixelColor(kept) != screen().pixelColor(150, 600); }))
        << contents("errors");
    xdotool("mousemove 605 408 click 1 mousemove 150 600");
    ASSERT_TRUE(eventually([&] { return has_note(screen(), kept); }));

    close_windows();
    // Unlike stop(SIGTERM) in the test above, nothing but the closed window tells the program to
    // end here.
    EXPECT_EQ(editor.wait(), 0) << contents("errors");
    folder.write_file("steps", "screenshot '" + path("reopened.png") + "'\n");
    ASSERT_EQ(std::system(command("--steps '" + path("steps") + "'").c_str()), 0) << contents("errors");
    EXPECT_TRUE(has_note(QImage(path("reopened.png").c_str()), kept)) << "the autosave has the note";
}

TEST_F(RealEditor, SaysInOneLineThatThereIsNoDisplay) {
    // Three ways to have no usable display: no variable that names one, a name that leads to no
    // server, and a server that is there but without the OpenGL integration for it.
    for (const std::string setting :
         {"-u DISPLAY -u QT_QPA_PLATFORM", "DISPLAY=:nowhere", "QT_XCB_GL_INTEGRATION=none"}) {
        const int status = std::system(("env " + setting + " " + command()).c_str());
        EXPECT_EQ(WEXITSTATUS(status), 1) << setting;
        // The pattern allows exactly one line, and it has to mention the option that works without
        // a display.
        EXPECT_THAT(contents("errors"), testing::MatchesRegex("[^\n]*--headless[^\n]*\n")) << setting;
    }
}

} // namespace
