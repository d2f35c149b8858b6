/*
 * Follows a song through whole sessions: saving, reopening, importing, exporting, rendering and
 * restarting, along with what the window reports when something is absent or damaged. A restart is
 * stop() followed by launch() within one test, and what is on disk carries over between the two.
 * Session tests begin with the editor running, whereas BareProject tests first prepare the
 * project, user folder or sound driver and then launch it themselves. Expected errors and warnings
 * are read from the log, which is cleared between phases so that earlier lines don't count again.
 */
#include "core/runtime.hpp"
#include "support/editor_test.hpp"

using namespace godot;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;
using testing::SizeIs;
namespace fs = std::filesystem;

namespace wh::test {
namespace {

class Session : public EditorTest {
protected:
    // Serves for saving, opening, importing, exporting and rendering alike, since each asks for
    // one path. The path is returned at once, even when the work behind it goes on over later
    // frames.
    fs::path through_dialog(const char* item, const char* file_name) {
        answer(temp_dir() / file_name);
        choose("File", {item});
        return temp_dir() / file_name;
    }
};

TEST_F(Session, TheFirstSongIsFramedAndIsThereAgainAfterARestart) {
    draw_note(48, 60);
    EXPECT_THAT(notes(), SizeIs(1));
    PanZoom_zoom_set(1);
    const std::string song = snapshot();
    stop();
    launch();
    EXPECT_EQ(snapshot(), song);
    EXPECT_EQ(PanZoom_zoom_get(), 1);
}

TEST_F(Session, ATakeThatIsStillRunningIsThereAfterARestart) {
    command(WH_Command_Player_ToggleRecord);
    // No note-off follows and recording is not switched off, so both the note and the take are
    // still open when the editor stops.
    midi({0x90, 60, 100});
    frames(2);
    stop();
    launch();
    EXPECT_THAT(notes(), SizeIs(1));
}

TEST_F(Session, ASongIsSavedAndFoundAmongTheRecentOnes) {
    EXPECT_FALSE(enabled("File", "Recent"));
    draw_note(768, 60);
    // An untitled song's Save asks where, as its key does.
    ASSERT_TRUE(enabled("File", "Save"));
    // Braces, a space and a non-ASCII sign in the name have to come through the title, the file
    // access and the Recent entry unaltered.
    const std::string path = through_dialog("Save", "{1} ♯.wh");
    EXPECT_EQ(shown().title, "Wren Harmonium " + path);
    draw_note(960, 62);
    EXPECT_EQ(shown().title, "Wren Harmonium " + path + " [modified]");
    // This time the song has a path, so no answer is prepared for a file dialog.
    choose("File", {"Save"});
    EXPECT_EQ(shown().title, "Wren Harmonium " + path);

    through_dialog("Open...", "{1} ♯.wh");
    // Nothing is unsaved here, so New goes ahead without the Discard question.
    choose("File", {"New"});
    EXPECT_EQ(shown().title, "Wren Harmonium");
    EXPECT_THAT(notes(), SizeIs(0));
    choose("File", {"Recent", path.c_str()});
    EXPECT_THAT(notes(), SizeIs(2));

    stop();
    launch();
    EXPECT_EQ(shown().title, "Wren Harmonium " + path);
}

TEST_F(Session, ASongFromAWindowOfAnotherSizeIsFittedToThisOneWithoutAChange) {
    // Saved in a window of 972 by 680.
    fs::copy_file(WH_FIXTURES "/current.wh", temp_dir() / "current.wh");
    answer(temp_dir() / "current.wh");
    choose("File", {"Open..."});
    frames(2);
    EXPECT_FALSE(has_unsaved_changes());
    EXPECT_THAT(shown().title, Not(HasSubstr("[modified]")));
    const Vector2 stage = custom_rect(0).size;
    // The model has taken on this window's stage size, yet the song still counts as unchanged.
    // Only the resize below makes it a modified one.
    EXPECT_EQ(model_state().pan_zoom.window_size.get(), (Vec2{stage.x, stage.y}));

    runtime().window_resized({1000, 700});
    frames(2);
    EXPECT_TRUE(has_unsaved_changes()) << "a song keeps the view of its window";
}

TEST_F(Session, ASongIsExportedImportedAndRendered) {
    draw_note(768, 60);
    through_dialog("Export MIDI...", "tune.mid");
    answer_dialog(true); // the line that says where the song went
    choose("File", {"New"});
    // Exporting doesn't count as saving, so New asks before it drops the note.
    press_dialog_button("Discard");
    through_dialog("Import MIDI...", "tune.mid");
    ASSERT_THAT(notes(), SizeIs(1));
    EXPECT_EQ(notes()[0].pitch, 60);
    const fs::path rendered = through_dialog("Render", "tune.wav");
    // The file is complete only once the Cancel button has gone, so its size can't be checked
    // earlier.
    while (shows("Cancel")) {
        frames();
    }
    // 2 * 44100 * 4 is 352,800 bytes, or two seconds of sound at four bytes a frame.
    EXPECT_GT(fs::file_size(rendered), 2u * 44100 * 4);
}

TEST_F(Session, ASongWithoutInstrumentsStillOffersToAddOne) {
    // A file with one track that holds nothing but its end.
    constexpr std::string_view no_notes{"MThd\0\0\0\6\0\0\0\1\0\140MTrk\0\0\0\4\0\377\57\0", 26};
    answer(write_file("no notes.mid", no_notes));
    choose("File", {"Import MIDI..."});
    ASSERT_EQ(instruments_count(), 0u);
    expect_one_step([&] { click(at(theme().icon_add)); });
    EXPECT_EQ(instruments_count(), 1u);
    EXPECT_EQ(stage_groups_count(), 1u);
}

TEST_F(Session, TheSoundfontIsKeptUnlessTheChosenOneLoads) {

    const fs::path broken = write_file("broken.sf2", "no soundfont");
    answer(broken);
    click(at("MS Basic.sf3"));
    frames(2);
    // The failed choice must leave the old path in place. The button also keeps its old label, by
    // which it is found again further down.
    EXPECT_EQ(soundfont_path_get(), "./Soundfonts/MS Basic.sf3");
    const std::string reason = "Can't load " + broken.string() + ": FluidSynth can't read it as a soundfont";
    ASSERT_TRUE(dialog());
    EXPECT_EQ(host::to_utf8(dialog()->get_text()), reason);
    EXPECT_THAT(log.errors(), testing::ElementsAre(reason));
    answer_dialog(true);
    log.clear();

    answer(small_soundfont);
    click(at("MS Basic.sf3"));
    frames(2);
    EXPECT_EQ(soundfont_path_get(), small_soundfont);
    EXPECT_TRUE(shows("TimGM6mb.sf2"));
}

TEST_F(Session, TheEditMenuOffersWhatCanBeDone) {
    const auto offered = [&] {
        return std::array{enabled("Edit", "Undo"), enabled("Edit", "Redo"), enabled("Edit", "Cut")};
    };
    EXPECT_EQ(offered(), (std::array{false, false, false}));
    draw_note(768, 60);
    // Cut comes and goes with the drawn note: it is offered after drawing and no longer after the
    // undo.
    EXPECT_EQ(offered(), (std::array{true, false, true}));
    choose("Edit", {"Undo"});
    EXPECT_EQ(offered(), (std::array{false, true, false}));
}

TEST_F(Session, GoingToTheBeginningFindsTheFirstPagesIntro) {
    Page_intro_length_set(editing_page_get(), 96);
    // Moves the view to a second page first, so that the command has to come back to the first.
    viewing_page_entry_set_wrapped(page_arrangement_create(add_page()));
    command(WH_Command_Navigate_Beginning);
    EXPECT_EQ(viewing_page_entry_get(), page_arrangement_at(0));
    // The intro lies before tick 0, so a length of 96 puts the start at -96.
    EXPECT_EQ(Player_playhead_start_ticks_get(), -96);
}

TEST_F(Session, AnIdleWindowIsNeitherRebuiltNorRedrawn) {
    // Lets the work that follows start-up settle before the redraws are counted.
    frames(120);
    const int64_t redraws = shown().redraws;
    const GuiNode* tree = window().context().root;
    for (int frame = 0; frame < 30; ++frame) {
        frames();
        // The same root pointer on each frame means that the tree was not built anew.
        ASSERT_EQ(window().context().root, tree);
    }
    EXPECT_EQ(shown().redraws, redraws);
}

TEST_F(Session, AWindowThatWasNeverReadyTouchesNeitherTheSongNorTheAutosave) {
    draw_note(768, 60);
    // The second window never enters the scene tree, so its ready step never runs. Its destructor
    // must not save, or tear down the song that the running window uses.
    memdelete(memnew(MyGui));
    EXPECT_THAT(notes(), SizeIs(1));
    EXPECT_FALSE(fs::exists(user_dir() / "autosave.wh"));
}

TEST_F(Session, ThemePropertiesAreStoredAndAnIconMayBeReplacedBetweenBuildAndDraw) {
    window().set("octave_bar_colors_3", Color(1, 2, 3));
    EXPECT_EQ(window().call("get_octave_bar_color", 3), Variant(Color(1, 2, 3)));
    // Index 11 here and -1 below lie outside the accepted range and account for the two errors.
    window().call("set_octave_bar_color", 11, Color());
    window().call("get_octave_bar_color", -1);
    EXPECT_THAT(log.errors(), SizeIs(2));
    log.clear();

    window().set("icon_draw", theme().icon_erase);
    window().queue_redraw();
    frames();
}

class BareProject : public EditorTest {
protected:
    // Passing false leaves the editor unstarted, so a test can change its surroundings before it
    // calls launch().
    BareProject() : EditorTest(false) {}
};

// The engine's Linux MIDI driver would crash with the Dummy sound driver, as the stand-in does.
TEST_F(BareProject, OpensTheMidiInputsUnlessTheDummySoundDriverRunsAndThenSaysWhy) {
    const std::string reason =
        "MIDI input is off: on Linux the engine can't open it with the Dummy sound driver";
    launch();
    EXPECT_FALSE(shown().listens_to_midi);
    EXPECT_THAT(log.printed(), Contains(reason).Times(1));
    stop();

    log.clear();
    // The driver is changed while the editor is stopped, as the choice about MIDI input shows at
    // the next launch.
    use_sound_driver({.name = "ALSA", .has_sound_library = true});
    launch();
    EXPECT_TRUE(shown().listens_to_midi);
    EXPECT_THAT(log.printed(), Not(Contains(reason)));
}

TEST_F(BareProject, TheWindowRunsAloneAndSaysOnceWhatItLacks) {
    // Replaces the main scene with one that holds the window and nothing else, so the nodes it
    // would otherwise work with are absent.
    write_file("project/main.tscn", R"([gd_scene format=3]
[node name="MyGui" type="MyGui"]
anchor_right = 1.0
anchor_bottom = 1.0
focus_mode = 2
)");
    fs::remove_all(project_dir() / "Audio");
    launch();
    // Runs twice: the first round must warn once about each missing piece, the second not at all.
    const auto use_it = [&] {
        key("Ctrl+Z");
        midi({0x90, 60, 100});
        window().open_text_entry(TempLineEdit_GlobalTempo, 0, {}, "");
        command(WH_Command_CommandWindow_Open);
        pitch_guide_editor_active_set(true);
        frames(2);
    };
    draw_note(768, 60);
    EXPECT_THAT(notes(), SizeIs(1));
    use_it();
    for (const char* piece : {"UserSettings", "MenuBar", "AudioStreamPlayer", "metronome"}) {
        EXPECT_THAT(log.warnings(), Contains(HasSubstr(piece)).Times(1));
    }
    log.clear();
    use_it();
    EXPECT_THAT(log.warnings(), SizeIs(0));
}

TEST_F(BareProject, WhatStartUpReportsShowsOnceTheWindowStands) {
    // A musician finds the files of the user's data folder where the system says.
    const std::string autosave = (user_dir() / "autosave.wh").string();
    // Each case pairs a way to spoil the folders with the lines expected in the dialog. The order
    // matters, because the removed soundfont is not put back: placed first, it would add its own
    // line to the autosave case.
    const std::pair<std::function<void()>, std::vector<std::string>> cases[] = {
        {[&] { write_file("user/autosave.wh", "damaged"); },
         {"Can't load " + autosave + ": The file is cut short, or of another kind",
          "Kept " + autosave + " as " + (user_dir() / "autosave.refused-1.wh").string()}},
        {[&] { fs::remove(project_dir() / "Soundfonts/MS Basic.sf3"); },
         {"Can't load ./Soundfonts/MS Basic.sf3: File not found"}},
    };
    for (const auto& [spoil, lines] : cases) {
        SCOPED_TRACE(lines.front());
        spoil();
        launch();
        ASSERT_TRUE(dialog());
        std::string shown_lines;
        for (const std::string& line : lines) {
            // Several reports share one dialog, a line each: two lines a and b are expected as a,
            // a line break, then b.
            shown_lines += (shown_lines.empty() ? "" : "\n") + line;
        }
        EXPECT_EQ(host::to_utf8(dialog()->get_text()), shown_lines);
        log.clear();
        answer_dialog(true);
        EXPECT_EQ(dialog(), nullptr);
        draw_note(768, 60);
        EXPECT_THAT(notes(), SizeIs(1)) << "the window takes clicks again";
        stop();
    }
}

TEST_F(BareProject, InTheEnginesEditorTheWindowIsInert) {
    // Nothing has been launched yet, so deinit has to cope with having nothing to release, and
    // with being called twice.
    deinit();
    deinit();
    host::set_editor_hint(true);
    launch();
    click({600, 400});
    EXPECT_EQ(window_pointer, nullptr);
    EXPECT_FALSE(model_is_ready());
    stop();
    // Reset only after stop(), so that starting and stopping both happen under the hint. The empty
    // user folder then shows that neither wrote an autosave.
    host::set_editor_hint(false);
    EXPECT_TRUE(fs::is_empty(user_dir()));
}

} // namespace
} // namespace wh::test
