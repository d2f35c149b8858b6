// The question before New, Open, Open Recent and Import MIDI drop unsaved changes, and the message that says
// what could not be done, or what has been.
#include "files/file_io.hpp"
#include "scene/steps.hpp"
#include "support/editor_test.hpp"

#include <godot_cpp/classes/accept_dialog.hpp>
#include <godot_cpp/classes/file_dialog.hpp>
#include <godot_cpp/classes/line_edit.hpp>

using namespace godot;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;
namespace fs = std::filesystem;

namespace wh::test {
namespace {

// Checks that New, Open, Open Recent and Import MIDI ask before they drop unsaved changes, and
// that failures to load, save or export are reported in a dialog that leaves the song alone. Tests
// start a command from the File menu, answer or ignore the dialog, then compare the song with a
// text taken beforehand. Both fixtures read whichever dialog is showing, so the same accessor
// serves the question and the failure message. A path handed to answer() must be given before the
// command whose file dialog it is meant for.
class UnsavedWork : public EditorTest {
protected:
    /// A song of one note in "other.wh", which the Recent menu lists; then the open song has two.
    void SetUp() override {
        // The question is the same before either kind of file dialog; the platform's are counted here.
        offer_native_file_dialogs(true);
        // Save As gives the song a file and Open then loads that file. Neither step meets the
        // question, because nothing is unsaved once Save As is done. The file keeps this one note;
        // the note drawn after the loop exists only in the open song.
        draw_note(768, 60);
        for (const char* item : {"Save As...", "Open..."}) {
            answer(temp_dir() / "other.wh");
            choose("File", {item});
        }
        draw_note(960, 62);
    }

    std::string recent() const { return (temp_dir() / "other.wh").string(); }

    /// Everything that the question must leave alone.
    static std::string open_song() {
        // The flag and the edit count are joined to the snapshot so that a change to either shows
        // up even when the notes look the same.
        return snapshot() + testing::PrintToString(std::tuple(has_unsaved_changes(), debug_edits_count()));
    }

    // Empty when no dialog shows, so a missing question fails a comparison instead of
    // dereferencing null.
    std::string question() const { return dialog() ? host::to_utf8(dialog()->get_text()) : ""; }

    struct Replacement {
        const char* item;
        // The end of the sentence that starts "Save them before you ".
        const char* asks;
        /// Whether the command goes on with a file dialog, or else makes a new song.
        bool opens_file_dialog;
    };
    static constexpr Replacement replacements[] = {
        {"New", "start a new song?", false},
        {"Open...", "open another song?", true},
        {"Import MIDI...", "import a MIDI file?", true},
    };

    /// Runs the command from the File menu, or opens the recent song for none.
    void run(const char* item) {
        // A null item stands for the Recent entry. The temporary string from recent() lives until
        // the whole call has finished, so its c_str() stays valid.
        item ? choose("File", {item}) : choose("File", {"Recent", recent().c_str()});
    }
};

TEST_F(UnsavedWork, IsKeptWhileNobodyAnswersAndWhenTheAnswerIsNo) {
    // Taken once and compared on each pass, so a small change left behind by one command would
    // also fail the later ones.
    const std::string before = open_song();
    for (const Replacement& each : replacements) {
        SCOPED_TRACE(each.item);
        run(each.item);
        EXPECT_EQ(question(), std::string("The song has unsaved changes. Save them before you ") + each.asks);
        frames(10);
        EXPECT_EQ(open_song(), before);
        // The two dialogs that SetUp answered are not expected in this list; an entry here would
        // mean that the command went on without an answer.
        EXPECT_THAT(shown().file_dialogs, IsEmpty());
        answer_dialog(false);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_EQ(open_song(), before);
    }
    run(nullptr);
    EXPECT_EQ(question(), "The song has unsaved changes. Save them before you open " + recent() + "?");
    answer_dialog(false);
    EXPECT_EQ(open_song(), before);
}

TEST_F(UnsavedWork, IsDroppedOnlyWhenTheAnswerIsDiscard) {
    int64_t song_pos = 1152;
    for (const Replacement& each : replacements) {
        SCOPED_TRACE(each.item);
        // Each pass needs a fresh change, as New leaves a song with nothing to ask about. The
        // position is advanced first, so the notes land at 1344, 1536, 1728 and, after the loop,
        // 1920.
        draw_note(song_pos += 192, 64);
        const size_t file_dialogs = shown().file_dialogs.size();
        const size_t note_count = notes().size();
        run(each.item);
        press_dialog_button("Discard");
        EXPECT_EQ(dialog(), nullptr);
        // The bool adds 1 or 0. The count is compared with the one from before the command because
        // earlier dialogs stay in the list.
        EXPECT_EQ(shown().file_dialogs.size(), file_dialogs + each.opens_file_dialog);
        // A file dialog that nobody answers is cancelled, and leaves the song as it was.
        EXPECT_THAT(notes(), SizeIs(each.opens_file_dialog ? note_count : 0));
    }
    draw_note(song_pos += 192, 64);
    run(nullptr);
    press_dialog_button("Discard");
    // Three notes are open by now: one drawn before Open, one before Import and one just above. A
    // single note therefore means that the saved file was loaded.
    EXPECT_THAT(notes(), SizeIs(1));
    EXPECT_FALSE(has_unsaved_changes());
}

TEST_F(UnsavedWork, TheEnginesFileDialogAfterTheQuestionTakesTheKeysToItsName) {
    // Overrides the choice made in SetUp, so that the chooser is a node whose focus can be
    // inspected.
    offer_native_file_dialogs(false);
    int64_t song_pos = 1152;
    for (const char* item : {"Open...", "Import MIDI..."}) {
        SCOPED_TRACE(item);
        draw_note(song_pos += 192, 64);
        run(item);
        press_dialog_button("Discard");
        godot::FileDialog* chooser = open_file_dialog();
        ASSERT_NE(chooser, nullptr);
        EXPECT_TRUE(chooser->get_line_edit()->has_focus());
        key("Escape");
        frames();
        EXPECT_EQ(open_file_dialog(), nullptr);
    }
}

TEST_F(UnsavedWork, IsSavedToTheSongsFileByEnterBeforeTheCommandGoesOn) {
    const std::string song = snapshot();
    run("New");
    key("Enter");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_THAT(notes(), IsEmpty());
    // Loading the file back proves the order: had New run before the save, the file would hold an
    // empty song. It held one note before, so a match with the two-note snapshot also proves that
    // it was written.
    ASSERT_TRUE(file_io->load_song(String::utf8(recent().c_str()), false));
    EXPECT_EQ(snapshot(), song);
}

TEST_F(UnsavedWork, OfASongWithoutAFileIsSavedWhereTheUserChooses) {
    // Discarding into a new song is what leaves the test with a song that has no file.
    run("New");
    press_dialog_button("Discard");
    draw_note(768, 60);
    const std::string song = snapshot();
    // Cancelled, the Save As drops nothing; then it saves, and the command goes on.
    for (const bool chosen : {false, true}) {
        // On the first pass no path is waiting, so Save As is cancelled and the change stays
        // unsaved. On the second it writes new.wh, and then Open's own dialog is cancelled, which
        // is why the note is still there in both.
        if (chosen) {
            answer(temp_dir() / "new.wh");
        }
        run("Open...");
        answer_dialog(true);
        EXPECT_EQ(dialog(), nullptr);
        EXPECT_THAT(notes(), SizeIs(1));
        EXPECT_EQ(has_unsaved_changes(), !chosen);
    }
    // The last dialog is Open's and not Save As's, which shows that the command went on after
    // saving.
    EXPECT_EQ(shown().file_dialogs.back().title, "Open a Wren Harmonium Song");
    ASSERT_TRUE(file_io->load_song(String::utf8((temp_dir() / "new.wh").c_str()), false));
    EXPECT_EQ(snapshot(), song);
}

TEST_F(UnsavedWork, IsKeptWhenTheSaveFails) {
    // A directory in the file's place makes writing to that path fail. The file has to go first,
    // since a directory can't be created over it.
    fs::remove(recent());
    fs::create_directory(recent());
    const std::string before = open_song();
    run("New");
    answer_dialog(true);
    EXPECT_THAT(log.errors(), ElementsAre(HasSubstr("Can't save " + recent())));
    log.clear();
    // The failure message has taken the question's place, and New has not gone ahead.
    EXPECT_THAT(question(), HasSubstr("Can't save"));
    EXPECT_EQ(open_song(), before);
    answer_dialog(true);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(UnsavedWork, IsNotAskedAboutWhenThereIsNone) {
    choose("File", {"Save"});
    run("New");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_THAT(notes(), IsEmpty());
    // Not even once the new song has been framed in the window.
    frames(2);
    run("Open...");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_THAT(shown().file_dialogs, SizeIs(1));

    draw_note(768, 60);
    // The song has a fresh change here, so the missing question is due to the call coming from a
    // script and not from the menu.
    file_io->call("init");
    EXPECT_EQ(dialog(), nullptr) << "a script is not asked";
}

TEST_F(UnsavedWork, SurvivesASecondCommandAndASecondAnswer) {
    const std::string before = open_song();
    run("New");
    run("Open...");
    run(nullptr);
    EXPECT_THAT(question(), HasSubstr("start a new song?")) << "the question on show stands";
    key("Ctrl+O");
    key("Delete");
    frames(2);
    EXPECT_EQ(open_song(), before) << "the window takes no keys meanwhile";

    // Cancel, then OK before the dialog has hidden.
    host::answer_dialog(*dialog(), false);
    // No frame may run between these two calls, or dialog() could be null here. If the second
    // answer counted, OK would save the song and clear its unsaved flag, which open_song() would
    // reveal.
    host::answer_dialog(*dialog(), true);
    frames(2);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(open_song(), before);
    EXPECT_THAT(shown().file_dialogs, IsEmpty());

    run("New");
    press_dialog_button("Discard");
    EXPECT_THAT(notes(), IsEmpty());
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(UnsavedWork, IsKeptOrDroppedByTheStepsThatAnswerTheQuestion) {
    // The callback runs frames and then yields true through the comma operator. A step returns an
    // error text, or nullopt when it succeeded.
    host::Steps steps(runtime(), temp_dir(), [&] { return frames(), true; });
    EXPECT_EQ(steps.run("ok"), "no dialog shows");
    EXPECT_EQ(steps.run("cancel x"), "expected cancel");
    run("New");
    EXPECT_EQ(steps.run("cancel"), std::nullopt);
    steps.run("frames 1");
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_THAT(notes(), SizeIs(2));
    run("New");
    // A wrong button name leaves the question open, so the next step can still press Discard.
    EXPECT_EQ(steps.run("button Keep"), "the dialog has no such button");
    EXPECT_EQ(steps.run("button Discard"), std::nullopt);
    EXPECT_THAT(notes(), IsEmpty());
}

TEST_F(UnsavedWork, OutlivesARestartWithOrWithoutAFile) {
    // The title must carry the mark after the restart, and New must still ask. It ends in an empty
    // song without a file, which the second call relies on to test a title without a path.
    const auto restart_and_start_anew = [&](const std::string& title) {
        stop();
        launch();
        EXPECT_EQ(shown().title, title + " [modified]");
        run("New");
        EXPECT_THAT(question(), HasSubstr("start a new song?"));
        press_dialog_button("Discard");
        EXPECT_THAT(notes(), IsEmpty());
    };
    restart_and_start_anew("Wren Harmonium " + recent());
    draw_note(768, 60);
    restart_and_start_anew("Wren Harmonium");

    // The last Discard left nothing unsaved, so this restart shows no mark and New asks nothing.
    stop();
    launch();
    EXPECT_EQ(shown().title, "Wren Harmonium");
    run("New");
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(UnsavedWork, IsAutosavedWhenTheWindowClosesDuringTheQuestion) {
    const std::string song = snapshot();
    run("Import MIDI...");
    runtime().window_close_requested();
    frames(2);
    stop();
    launch();
    // The snapshot includes the note that was never saved to other.wh, so it can't have come back
    // from that file.
    EXPECT_EQ(snapshot(), song);
    EXPECT_EQ(dialog(), nullptr);
}

class Failures : public EditorTest {
protected:
    /// Everything that a failure must leave alone.
    static std::string open_song() {
        // The path is included because a failed Open or Save As must not change which file the
        // song belongs to.
        return snapshot() + testing::PrintToString(std::tuple(model_state().current_song_path,
                                                              has_unsaved_changes(), debug_edits_count()));
    }

    std::string message() const { return dialog() ? host::to_utf8(dialog()->get_text()) : ""; }
};

TEST_F(Failures, AreShownInTheWindowAsTheyAreLogged) {
    const fs::path folder = temp_dir() / "folder.wh";
    fs::create_directory(folder);
    const fs::path damaged = write_file("damaged.wh", "not a song at all");
    // Each path fails in its own way: damaged.wh exists but holds no song, folder.wh is a
    // directory, and the last two lie in a folder "in" that doesn't exist.
    const std::pair<const char*, fs::path> gestures[] = {
        {"Open...", damaged},
        {"Import MIDI...", damaged},
        {"Save As...", folder},
        {"Export MIDI...", temp_dir() / "folder.wh/in/no.mid"},
        {"Render", temp_dir() / "folder.wh/in/no.wav"},
    };
    draw_note(768, 60);
    // Otherwise Open and Import would put the question first, and no failure would be there to
    // read.
    mark_saved();
    for (const auto& [item, path] : gestures) {
        SCOPED_TRACE(item);
        const std::string before = open_song();
        answer(path);
        choose("File", {item});
        const std::vector<std::string> logged = log.errors();
        log.clear();
        // Stops the test here when nothing was logged, since logged[0] is read next.
        ASSERT_THAT(logged, SizeIs(1));
        EXPECT_THAT(logged[0], HasSubstr(fs::path(path).filename().string()));
        EXPECT_EQ(message(), logged[0]);
        EXPECT_EQ(open_song(), before);
        answer_dialog(true);
        EXPECT_EQ(dialog(), nullptr);
    }
}

TEST_F(Failures, GatherInOneMessageAndWaitForTheQuestion) {
    draw_note(768, 60);
    // The folder "gone" doesn't exist, so a save to the current path fails without any file
    // dialog.
    current_song_path_set((temp_dir() / "gone/x.wh").string());
    choose("File", {"New"});
    // A script's save fails while the question shows.
    file_io->call("save_song_current_path");
    file_io->call("save_song_current_path");
    const std::vector<std::string> logged = log.errors();
    log.clear();
    ASSERT_THAT(logged, SizeIs(2));
    EXPECT_THAT(message(), HasSubstr("Save them")) << "no second window over the first";
    answer_dialog(false);
    // Both failures waited behind the question and appear in the order they were logged, one per
    // line, so a single OK dismisses them.
    EXPECT_EQ(message(), logged[0] + "\n" + logged[1]);
    answer_dialog(true);
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_THAT(notes(), SizeIs(1));
}

TEST_F(Failures, AreReadBeforeTheQuestionShows) {
    draw_note(768, 60);
    current_song_path_set((temp_dir() / "gone/x.wh").string());
    file_io->call("save_song_current_path");
    log.clear();
    const std::string failure = message();
    choose("File", {"New"});
    EXPECT_EQ(message(), failure) << "the question waits";
    answer_dialog(true);
    // The command was held back and not lost: its question appears once the failure has been read,
    // without choosing New again.
    EXPECT_THAT(message(), HasSubstr("start a new song?"));
    press_dialog_button("Discard");
    EXPECT_THAT(notes(), IsEmpty());
}

} // namespace
} // namespace wh::test
