// File dialogs: the platform's own, which a platform may lack, and the engine's, which is always there.

#include "spy.hpp"

#include <godot_cpp/classes/display_server.hpp>
#include <godot_cpp/classes/file_dialog.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

using namespace godot;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

namespace {

class FileDialogs : public SceneTest {
protected:
    // Each mode answers through one of the three signals, so all are connected to hear, which
    // notes the path or paths they carry. "canceled" carries nothing, hence the bound word.
    FileDialog* engine_dialog(Spy* listener, FileDialog::FileMode mode = FileDialog::FILE_MODE_OPEN_FILE) {
        auto* dialog = engine.add<FileDialog>();
        dialog->set_file_mode(mode);
        for (const char* name : {"file_selected", "files_selected", "dir_selected"}) {
            dialog->connect(name, callable_mp(listener, &Spy::hear));
        }
        dialog->connect("canceled", callable_mp(listener, &Spy::note).bind("canceled"));
        return dialog;
    }

    // The first path is read only when the status is true, as a cancelled dialog need not hand
    // over any. It writes to the journal directly, so its entries bear no spy's name.
    static void hear_native(bool status, const PackedStringArray& paths, int32_t) {
        journal.push_back(status ? "chose " + host::to_utf8(paths[0]) : "cancelled");
    }

    // The result tells only whether the dialog could be asked for. The choice comes later through
    // hear_native.
    static Error show_native() {
        return DisplayServer::get_singleton()->file_dialog_show(
            "Open", "", "", false, DisplayServer::FILE_DIALOG_MODE_OPEN_FILE, PackedStringArray(),
            callable_mp_static(&hear_native));
    }
};

TEST_F(FileDialogs, ANativeOneIsThereOnlyWhereThePlatformHasOne) {
    DisplayServer* display = DisplayServer::get_singleton();
    EXPECT_FALSE(display->has_feature(DisplayServer::FEATURE_NATIVE_DIALOG_FILE));
    EXPECT_EQ(show_native(), FAILED);
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("Parameter \"monitor_connection\" is null.")));
    EXPECT_THAT(engine.shown().file_dialogs, IsEmpty());

    engine.offer_native_file_dialogs(true);
    EXPECT_TRUE(display->has_feature(DisplayServer::FEATURE_NATIVE_DIALOG_FILE));
    // One answer is prepared for two dialogs: the first call uses it up, and the second, left
    // without one, is reported as cancelled.
    engine.answer("/tmp/a.wh");
    EXPECT_EQ(show_native(), OK);
    EXPECT_EQ(show_native(), OK);
    engine.frames();
    EXPECT_THAT(noted(), ElementsAre("chose /tmp/a.wh", "cancelled"));
    EXPECT_EQ(engine.shown().file_dialogs.size(), 1u) << "the answered one was never shown";
}

TEST_F(FileDialogs, TheEnginesOwnTakesItsTitleFromTheModeAndReachesOnlyWhatItsAccessReaches) {
    auto* dialog = engine.add<FileDialog>();
    // A new dialog is in save mode. Setting the mode writes the title again, so "Mine" is lost; a
    // title of one's own has to be set after the mode.
    EXPECT_EQ(dialog->get_title(), "Save a File");
    EXPECT_FALSE(dialog->is_visible());
    dialog->set_title("Mine");
    dialog->set_file_mode(FileDialog::FILE_MODE_OPEN_FILE);
    EXPECT_EQ(dialog->get_title(), "Open a File");

    EXPECT_EQ(dialog->get_current_dir(), "res://");
    dialog->set_current_dir("/tmp");
    // Access starts at the project's resources, so /tmp is refused with an error. Once the access
    // is the file system, the directory is an absolute path and /tmp is accepted.
    EXPECT_THAT(errors(), ElementsAre(HasSubstr("can't reach /tmp")));
    dialog->set_current_dir("res://Audio");
    EXPECT_EQ(dialog->get_current_dir(), "res://Audio");
    dialog->set_access(FileDialog::ACCESS_FILESYSTEM);
    EXPECT_TRUE(dialog->get_current_dir().begins_with("/"));
    dialog->set_current_dir("/tmp");
    EXPECT_EQ(dialog->get_current_dir(), "/tmp");
}

TEST_F(FileDialogs, TheEnginesOwnIsAnsweredOpenOrInAdvanceKeepsTheInputAndCancelsOnEscape) {
    Spy* listener = spy("Listener");
    listener->grab_focus();
    FileDialog* dialog = engine_dialog(listener);
    engine.answer("/tmp/early");
    dialog->popup_centered({800, 100});
    EXPECT_EQ(dialog->get_size(), Vector2i(800, 360)) << "it keeps its own size where that is larger";
    // The place is worked out from the enlarged size: (1152 - 800) / 2 = 176 and (648 - 360) / 2 =
    // 144.
    EXPECT_EQ(dialog->get_position(), Vector2i(176, 144)) << "the middle of 1152 by 648";
    // Even an answer given in advance waits for a frame, so until then the dialog is open and
    // nothing is noted.
    EXPECT_EQ(engine.open_file_dialog(), dialog);
    engine.frames();
    EXPECT_THAT(noted(), ElementsAre("Listener /tmp/early"));
    EXPECT_FALSE(dialog->is_visible());
    EXPECT_EQ(engine.open_file_dialog(), nullptr);

    dialog->popup_centered();
    // The click and the A must leave no trace at the listener, though it has the focus. The same
    // click after the dialog has closed does reach it, which shows that the dialog was what held
    // it back.
    engine.click({100, 100});
    engine.key("A");
    engine.key("Escape");
    engine.frames();
    EXPECT_THAT(noted(), ElementsAre("Listener canceled"));
    EXPECT_FALSE(dialog->is_visible());
    engine.click({100, 100});
    EXPECT_THAT(noted(), ElementsAre("Listener gui press (100, 100)", "Listener gui release (100, 100)"));

    for (const auto mode : {FileDialog::FILE_MODE_OPEN_FILES, FileDialog::FILE_MODE_OPEN_DIR}) {
        FileDialog* other = engine_dialog(listener, mode);
        other->popup_centered();
        // Here the answer comes while the dialog is open, the other order from the one above.
        engine.answer("/tmp/late");
        engine.frames();
        EXPECT_FALSE(other->is_visible());
    }
    // files_selected hands over an array even for one path, so it is noted in brackets;
    // dir_selected hands over a plain string.
    EXPECT_THAT(noted(), ElementsAre("Listener [\"/tmp/late\"]", "Listener /tmp/late"));
}

} // namespace
