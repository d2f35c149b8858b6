// The autosave while the editor runs, when its window closes, and between two running editors.
#include "core/paths.hpp"
#include "files/file_io.hpp"
#include "support/editor_test.hpp"
#include "support/process.hpp"

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

using namespace godot;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;
namespace fs = std::filesystem;

namespace wh::test {
namespace {

constexpr uint64_t usec_per_second = 1'000'000;

class Autosave : public EditorTest {
protected:
    void TearDown() override {
        host::set_free_disk_space({});
        EditorTest::TearDown();
    }

    fs::path autosave() const { return user_dir() / "autosave.wh"; }

    /// Runs frames until no autosave is being written in the background, and the window has heard how it
    /// went.
    void wait_for_background_write() {
        for (int tries = 0; tries < 100'000 && file_io->background_autosave_running(); ++tries) {
            frames();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    /// Lets time pass, as an idle window would see it.
    void pass(uint64_t seconds) {
        for (uint64_t second = 0; second < seconds; ++second) {
            advance(usec_per_second);
            frames();
            wait_for_background_write();
        }
    }

    /// The song that the autosave holds, loaded as the next start would, after which the open song is that.
    std::string autosaved_song(const fs::path& file) {
        const fs::path copy = temp_dir() / "copy of autosave.wh";
        fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
        EXPECT_TRUE(file_io->load_song(String::utf8(copy.c_str()), true));
        return snapshot();
    }
};

TEST_F(Autosave, IsWrittenSoonAfterEachChangeAndNotWhileNothingChanges) {
    pass(60);
    EXPECT_FALSE(fs::exists(autosave())) << "an idle window writes nothing";

    draw_note(768, 60);
    const std::string song = snapshot();
    pass(3);
    ASSERT_TRUE(fs::exists(autosave()));
    fs::remove(autosave());
    pass(60);
    EXPECT_FALSE(fs::exists(autosave())) << "nor once the autosave holds the change";

    // While the work goes on, the autosave is not put off for long.
    for (int64_t second = 0; second < 30 && !fs::exists(autosave()); ++second) {
        draw_note(960 + 48 * second, 62);
        pass(1);
    }
    EXPECT_TRUE(fs::exists(autosave()));

    EXPECT_NE(autosaved_song(autosave()), song);
    EXPECT_TRUE(has_unsaved_changes()) << "as after a normal close";
}

TEST_F(Autosave, TakesInWhatChangesWhileItIsWritten) {
    draw_note(768, 60);
    advance(3 * usec_per_second);
    frames();
    ASSERT_TRUE(file_io->background_autosave_running());
    draw_note(960, 62);
    const std::string song = snapshot();
    wait_for_background_write();
    pass(3);
    EXPECT_EQ(autosaved_song(autosave()), song);
}

TEST_F(Autosave, ThatFailsIsReportedOnceAndTriedAgainLater) {
    draw_note(768, 60);
    host::set_free_disk_space(0);
    pass(60);
    EXPECT_THAT(log.errors(), ElementsAre("Can't save " + autosave().string() +
                                          ": It could not be written completely; the disk may be full"));
    log.clear();
    answer_dialog(true);
    host::set_free_disk_space({});
    pass(30);
    EXPECT_TRUE(fs::exists(autosave()));
    EXPECT_THAT(log.errors(), SizeIs(0));
}

/// Closing the window where the autosave can't keep the changes.
class FailedAutosaveAtClose : public Autosave {
protected:
    void SetUp() override {
        draw_note(768, 60);
        host::set_free_disk_space(0);
        runtime().window_close_requested();
        frames(2);
    }

    void TearDown() override {
        log.clear();
        Autosave::TearDown();
    }

    bool quits() const { return runtime().exit_code().has_value(); }

    /// After the message that says why, the question.
    std::string question() {
        EXPECT_THAT(host::to_utf8(dialog()->get_text()), HasSubstr("Can't save " + autosave().string()));
        answer_dialog(true);
        return dialog() ? host::to_utf8(dialog()->get_text()) : "";
    }
};

TEST_F(FailedAutosaveAtClose, KeepsTheWindowOpenAndAsks) {
    EXPECT_FALSE(quits());
    EXPECT_EQ(question(),
              "The song has unsaved changes, which the autosave can't keep. Save them before you quit?");
    answer_dialog(false);
    EXPECT_FALSE(quits());
    EXPECT_THAT(notes(), SizeIs(1));
    draw_note(960, 62);
    EXPECT_THAT(notes(), SizeIs(2)) << "the window works on";

    runtime().window_close_requested();
    frames(2);
    question();
    press_dialog_button("Quit Without Keeping Them");
    EXPECT_TRUE(quits());
}

TEST_F(FailedAutosaveAtClose, QuitsOnceTheSongIsSaved) {
    question();
    host::set_free_disk_space({});
    answer(temp_dir() / "kept.wh");
    answer_dialog(true);
    EXPECT_TRUE(quits());
    const std::string song = snapshot();
    stop();
    launch();
    EXPECT_EQ(snapshot(), song) << "the disk takes the autosave again";
    EXPECT_FALSE(has_unsaved_changes());
    EXPECT_EQ(model_state().current_song_path, (temp_dir() / "kept.wh").string());
}

TEST_F(Autosave, AtCloseQuitsAtOnceWhenWritten) {
    draw_note(768, 60);
    runtime().window_close_requested();
    frames();
    EXPECT_TRUE(runtime().exit_code().has_value());
    EXPECT_EQ(dialog(), nullptr);
}

/// Editors in processes of their own, headless, on one user's folder.
class RunningEditors : public Autosave {
protected:
    /// The folder holds an autosave with a small soundfont, which starts quicker than the default.
    void SetUp() override {
        soundfont_path_set(small_soundfont);
        instrument = instruments_at(0);
        page = editing_page_get();
        stop();
        fs::copy(user_dir(), shared);
        launch();
    }

    /// An editor that runs the steps, then goes on until it is stopped. Its output goes to `name`.out.
    std::string command(const std::string& name, const std::string& steps) const {
        write_file(name + ".steps", steps + "frames 1000000\n");
        const fs::path at = temp_dir() / name;
        return "'" EDITOR_PROGRAM "' --headless --user-dir '" + shared.string() + "' --steps '" +
               at.string() + ".steps' >'" + at.string() + ".out' 2>'" + at.string() + ".errors'";
    }

    /// Steps that draw `count` notes.
    std::string draw_notes(int count) const {
        std::string steps;
        for (int note = 0; note < count; ++note) {
            steps += "call GData InstrumentContents_notes_create_construct " + std::to_string(instrument) +
                     " " + std::to_string(page) + " " + std::to_string(192 * note) +
                     " 60 192 100 false false 0 0\n";
        }
        return steps;
    }

    std::string output(const std::string& name) const {
        std::ostringstream text;
        text << std::ifstream(temp_dir() / (name + ".out")).rdbuf();
        return text.str();
    }

    /// Polls for as long as a very busy machine may need.
    static bool eventually(const std::function<bool()>& condition) {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::minutes(2);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > give_up) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    size_t autosaved_notes() {
        if (!fs::exists(shared / "autosave.wh")) {
            return 0;
        }
        autosaved_song(shared / "autosave.wh");
        return notes().size();
    }

    const fs::path shared = temp_dir() / "shared";
    EntityId instrument = 0;
    EntityId page = 0;
};

TEST_F(RunningEditors, ACrashLosesOnlyTheLastFewSeconds) {
    Process editor(command("crashing", draw_notes(5)));
    EXPECT_TRUE(eventually([&] { return autosaved_notes() == 5; }));
    EXPECT_EQ(editor.stop(SIGKILL), -1);
    EXPECT_EQ(autosaved_notes(), 5u);
    EXPECT_TRUE(has_unsaved_changes());
}

TEST_F(RunningEditors, NeverOverwriteEachOthersAutosave) {
    Process first(command("first", draw_notes(5)));
    ASSERT_TRUE(eventually([&] { return output("first").find("= ") != std::string::npos; }));
    Process second(command("second", ""));
    ASSERT_TRUE(eventually([&] { return output("second").find("autosave") != std::string::npos; }));
    EXPECT_EQ(first.stop(SIGTERM), 0);
    EXPECT_EQ(second.stop(SIGTERM), 0);
    EXPECT_EQ(autosaved_notes(), 5u);
    EXPECT_THAT(output("second"),
                HasSubstr("Another window keeps the autosave " + (shared / "autosave.wh").string() +
                          ", so this one asks before it closes with unsaved changes\n"));
}

} // namespace
} // namespace wh::test
