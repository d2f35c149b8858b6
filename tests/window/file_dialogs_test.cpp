// The file dialogs: the platform's own where it has them, else the engine's, which must ask the same and
// hand on the same.

#include "support/editor_test.hpp"

#include <godot_cpp/classes/file_dialog.hpp>

using namespace godot;
using testing::SizeIs;
namespace fs = std::filesystem;

namespace wh::test {
namespace {

// Opens each file dialog in its native and its engine form and brings both into one shape, so that
// a test can compare them field by field.
class FileDialogs : public EditorTest {
protected:
    /// Opens the dialog by the command, or by the soundfont button for none.
    void open(std::optional<WH_Command> command) {
        // The soundfont dialog is the one opened by a click here, on the button that bears the
        // soundfont's name.
        if (command) {
            window().exe_command(*command);
        } else {
            click(at("MS Basic.sf3"));
        }
        frames(2);
    }

    // Counts the dialogs that are still children of the window, which shows whether a closed one
    // was removed and not just hidden.
    static int engine_dialogs_left() {
        int left = 0;
        for (int32_t index = 0; index < window().get_child_count(); ++index) {
            left += Object::cast_to<godot::FileDialog>(window().get_child(index)) != nullptr;
        }
        return left;
    }

    /// What the engine's dialog asks, in the form of a native one.
    static host::NativeFileDialog asked(const godot::FileDialog& dialog) {
        host::NativeFileDialog asked{.title = host::to_utf8(dialog.get_title()),
                                     .directory = host::to_utf8(dialog.get_current_dir()),
                                     .mode = dialog.get_file_mode() == godot::FileDialog::FILE_MODE_SAVE_FILE
                                                 ? DisplayServer::FILE_DIALOG_MODE_SAVE_FILE
                                                 : DisplayServer::FILE_DIALOG_MODE_OPEN_FILE};
        // The filters keep their order, since the comparison with the native dialog's list depends
        // on it.
        for (const String& filter : dialog.get_filters()) {
            asked.filters.push_back(host::to_utf8(filter));
        }
        return asked;
    }
};

TEST_F(FileDialogs, WithoutNativeOnesTheEnginesOwnAsksTheSameAndEscapeCancelsIt) {
    const std::optional<WH_Command> openers[] = {WH_Command_File_Open,       WH_Command_File_SaveAs,
                                                 WH_Command_File_ImportMIDI, WH_Command_File_ExportMIDI,
                                                 WH_Command_File_Render,     std::nullopt};
    const std::string song = snapshot();
    for (const std::optional<WH_Command> opener : openers) {
        const std::string name = opener ? std::to_string(*opener) : "soundfont";
        // The list of native requests grows over the whole loop, so each round compares with its
        // length at the start.
        const size_t asked_before = shown().file_dialogs.size();
        offer_native_file_dialogs(true);
        open(opener);
        ASSERT_THAT(shown().file_dialogs, SizeIs(asked_before + 1)) << name;
        // A copy, because the list that it comes from may grow while the engine's dialog opens.
        const host::NativeFileDialog native = shown().file_dialogs.back();
        EXPECT_THAT(native.directory, testing::EndsWith("/Soundfonts"));
        EXPECT_EQ(open_file_dialog(), nullptr);

        offer_native_file_dialogs(false);
        open(opener);
        godot::FileDialog* dialog = open_file_dialog();
        ASSERT_NE(dialog, nullptr) << name;
        EXPECT_EQ(dialog->get_access(), godot::FileDialog::ACCESS_FILESYSTEM);
        const host::NativeFileDialog engine = asked(*dialog);
        // `std::tie` compares the four fields in turn, so a difference in title, folder, mode or
        // filters fails the round.
        EXPECT_EQ(std::tie(engine.title, engine.directory, engine.mode, engine.filters),
                  std::tie(native.title, native.directory, native.mode, native.filters))
            << name;
        EXPECT_THAT(shown().file_dialogs, SizeIs(asked_before + 1)) << "no native dialog was asked for";

        // Escape has to close the dialog and also take it out of the window, or dialogs would pile
        // up from round to round.
        key("Escape");
        frames();
        EXPECT_EQ(open_file_dialog(), nullptr) << name;
        EXPECT_EQ(engine_dialogs_left(), 0) << name;
    }
    // Opening and cancelling all six dialogs must leave the song as it was.
    EXPECT_EQ(snapshot(), song);
}

TEST_F(FileDialogs, TheEnginesOwnKeepsTheWindowsInputAndHandsOnThePath) {
    choose("File", {"Save As..."});
    ASSERT_NE(open_file_dialog(), nullptr);
    // The same stroke is made again once the dialog is closed, and there it does draw a note. That
    // shows that the dialog held it back here, not a wrong position.
    draw_note(768, 60);
    EXPECT_THAT(notes(), SizeIs(0)) << "the open dialog has the pointer";

    // The name is given without an extension, and the file arrives as `tune.wh`.
    answer(temp_dir() / "tune");
    frames();
    EXPECT_EQ(open_file_dialog(), nullptr);
    EXPECT_TRUE(fs::exists(temp_dir() / "tune.wh"));
    draw_note(768, 60);
    EXPECT_THAT(notes(), SizeIs(1));
}

TEST_F(FileDialogs, AMidiExportSaysInOneLineWhereTheSongWent) {
    // The answer is laid down before the dialog is asked for, unlike in the test above, where it
    // goes to an open one.
    answer(temp_dir() / "tune");
    choose("File", {"Export MIDI..."});
    ASSERT_TRUE(dialog());
    EXPECT_EQ(host::to_utf8(dialog()->get_text()),
              "Exported the song to " + (temp_dir() / "tune.mid").string());
    EXPECT_TRUE(fs::exists(temp_dir() / "tune.mid"));
}

} // namespace
} // namespace wh::test
