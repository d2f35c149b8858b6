/*
 * Drives the project through keys, menus and script-visible properties, then reads the outcome
 * back from the song, the editor's state or what is shown. The tests follow a common path: set up
 * a state, act through the fixture's helpers, let frames pass where the outcome needs them, and
 * compare. The first group checks the scene's theme values and the names that the extensions
 * register. The later groups check that a command runs once per key or menu choice, and that the
 * song and view end up as expected.
 */
#include "core/class_record.hpp"
#include "core/describe.hpp"
#include "core/text.hpp"
#include "support/editor_test.hpp"

#include <fstream>
#include <sstream>

using namespace godot;
using testing::SizeIs;

namespace wh::test {
namespace {

using Project = EditorTest;

TEST_F(Project, TheSceneSetsEveryThemeProperty) {
    std::ostringstream scene;
    scene << std::ifstream(project_dir() / "main.tscn").rdbuf();
    // The newline before the name and the " = " after it make the match a whole property name.
    // Without them octave_bar_colors_1 would be found in the line of octave_bar_colors_10.
    const auto expect_set = [&](const std::string& name) {
        EXPECT_NE(scene.str().find("\n" + name + " = "), std::string::npos) << name;
    };
// Both macros must stand before the include, which expands each row of the table into a call of
// expect_set.
#define WH_THEME_PROPERTY(name, type) expect_set(#name);
// An array counts as one property for each element, numbered from 0: a count of 11 asks for name_0
// to name_10.
#define WH_THEME_ARRAY(name, element, type, count)                                                           \
    for (int index = 0; index < count; ++index) {                                                            \
        expect_set(#name "_" + std::to_string(index));                                                       \
    }
#include "stage/theme.def"
    EXPECT_THAT(log.warnings(), SizeIs(0));
}

// The inspector's revert arrow gives back the project's look, not the black of a window made from nothing.
TEST_F(Project, RevertsAThemePropertyToWhatTheSceneSetsIt) {
    MyGui& gui = window();
    for (const char* property : {"color_button_background", "octave_bar_colors_10", "icon_add",
                                 "main_toolbar_icon_size", "tooltip_erase"}) {
        const Variant shipped = gui.get(property);
        // The shipped value must differ from a blank one, opaque black for a colour and null for
        // the rest. Otherwise the checks below could pass without the scene having been read.
        ASSERT_NE(shipped,
                  Variant(gui.get(property).get_type() == Variant::COLOR ? Variant(Color()) : Variant()))
            << property;
        // Setting null moves the property off its shipped value, since one that still held it
        // would have nothing to revert.
        gui.set(property, Variant());
        EXPECT_TRUE(gui.property_can_revert(property)) << property;
        EXPECT_EQ(gui.property_get_revert(property), shipped) << property;
        gui.set(property, gui.property_get_revert(property));
        EXPECT_EQ(gui.get(property), shipped) << property;
    }
    // A font made in the scene file itself is read afresh: an equal one.
    const Variant font = gui.property_get_revert("font");
    // Two variants that hold objects are equal only if they hold the same object, so the fonts are
    // compared by their names instead of directly.
    const Variant shipped_font = gui.get("font");
    ASSERT_NE(font.get_validated_object(), nullptr);
    EXPECT_EQ(font.get_validated_object()->get("font_names"),
              shipped_font.get_validated_object()->get("font_names"));

    // These are a property outside the theme, the index just past the last colour, and a name that
    // does not exist. Each has to answer with no revert and a null value.
    for (const char* other : {"size", "octave_bar_colors_11", "no_such_property"}) {
        EXPECT_FALSE(gui.property_can_revert(other)) << other;
        EXPECT_EQ(gui.property_get_revert(other), Variant()) << other;
    }

    // A window that the scene did not make has no shipped look to go back to. It is never given a
    // parent that would free it, so the test deletes it itself.
    MyGui* unplaced = memnew(MyGui);
    EXPECT_FALSE(unplaced->property_can_revert("color_button_background"));
    memdelete(unplaced);
}

// The engine's documentation and a script's completion show each argument by its bound name.
TEST_F(Project, NamesEveryArgumentOfEveryMethodAndSignalOfBothExtensions) {
    const std::vector<String> classes = host::extension_classes();
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_THAT(classes,
                testing::IsSupersetOf({String("MIDIOutServer"), String("MyGui"), String("UserSettings")}));
    for (const String& name : classes) {
        const std::vector<std::string> members = host::describe_class(name).value();
        for (const std::string& member : members) {
            EXPECT_EQ(member.find("_unnamed_arg"), std::string::npos)
                << host::to_utf8(name) << ": " << member;
            // An empty name leaves nothing before the colon: "(: " for the first argument, ", : "
            // for a later one.
            EXPECT_EQ(member.find("(: "), std::string::npos) << host::to_utf8(name) << ": " << member;
            EXPECT_EQ(member.find(", : "), std::string::npos) << host::to_utf8(name) << ": " << member;
        }
    }
}

using Keys = EditorTest;

// The numbers show a command that runs twice: 60 goes up an octave to 72 and down one to 71, where
// a second run of Down would give 70. One undo then has to bring back exactly 72.
TEST_F(Keys, RunTheirCommandOnceThoughTheMenusHaveThemToo) {
    draw_note(768, 60);
    key("Shift+Up");
    key("Down");
    frames();
    EXPECT_EQ(notes()[0].pitch, 71);
    key("Ctrl+Z");
    EXPECT_EQ(notes()[0].pitch, 72);
    key("Ctrl+Shift+Z");
    EXPECT_EQ(notes()[0].pitch, 71);
    key("Delete");
    EXPECT_THAT(notes(), SizeIs(0));
}

TEST_F(Keys, AHeldKeyRepeatsATransposeButNotAToggle) {
    draw_note(768, 60);
    // The second key_down is the repeat of a held key. Up counts both, so 60 becomes 62. L must
    // count only the press, since a second toggle would switch the loop off again.
    for (const Key held : {KEY_UP, KEY_L}) {
        input().key_down(held);
        input().key_down(held, 0, true);
        input().key_up(held);
    }
    EXPECT_EQ(notes()[0].pitch, 62);
    EXPECT_TRUE(Player_loop_get());
}

TEST_F(Keys, SaveAsksForAPathOnlyTheFirstTime) {
    // One path is given for two saves. The note drawn between them gives the second save something
    // to write, and it must do so without asking.
    answer(temp_dir() / "tune.wh");
    key("Ctrl+S");
    frames(2);
    draw_note(768, 60);
    key("Ctrl+S");
    frames(2);
    EXPECT_FALSE(has_unsaved_changes());
    EXPECT_THAT(shown().file_dialogs, SizeIs(0));
}

TEST_F(Keys, AreLettersWhileATextIsTyped) {
    choose(at("Page 1"), "Rename");
    // The text has a space and letters in it. The checks on the tool and the player would show
    // whether one of them had also run a command.
    enter("Solo e");
    EXPECT_TRUE(shows("Solo e"));
    EXPECT_EQ(mouse_tool_get(), WH_MouseToolType_Draw);
    EXPECT_FALSE(Player_playing_get());
}

class PopUps : public EditorTest {
protected:
    // A failed ASSERT leaves only this helper, not the test that called it, so the test goes on to
    // its own checks.
    void edit_instrument(std::initializer_list<const char*> path) {
        click(at("Edit"));
        ASSERT_TRUE(find<PopupMenu>("InstrumentMenu")->is_visible());
        choose("InstrumentMenu", path);
    }
};

TEST_F(PopUps, ADrumKitTakesItsInstrumentToTheDrumChannelAndAnotherPresetBack) {
    const Instrument& instrument = model_state().instruments[0];
    // Reads the instrument anew at each call. The common wide type lets the three fields sit in
    // one array and print as numbers.
    const auto sound = [&] {
        return std::array<uint64_t, 3>{instrument.midi_channel, instrument.soundfont_bank,
                                       instrument.soundfont_program};
    };
    expect_one_step([&] { edit_instrument({"Drum Kits", "Jazz"}); });
    // Channels count from 0, so 9 is the tenth, which General MIDI keeps for drums. Bank 128 is
    // where SoundFonts hold their drum kits.
    EXPECT_THAT(sound(), testing::ElementsAre(9, 128, 32));
    EXPECT_TRUE(shows("MIDI In"));
    expect_one_step([&] { edit_instrument({"Bass", "Fretless Bass"}); });
    EXPECT_THAT(sound(), testing::ElementsAre(0, 0, 35));
    EXPECT_TRUE(shows("Fretless Bass"));
}

// The same menu item adds a lane and takes it away. Sustain is chosen twice and Pitch once, so
// only the pitch lane is left until its second choice.
TEST_F(PopUps, LanesAreAddedAndRemoved) {
    const auto& lanes = model_state().instruments[0].control_change_graphs;
    edit_instrument({"Controller Lanes", "Sustain"});
    edit_instrument({"Controller Lanes", "Pitch"});
    edit_instrument({"Controller Lanes", "Sustain"});
    ASSERT_THAT(lanes, SizeIs(1));
    EXPECT_EQ(lanes[0].controller, pitch_wheel_controller);
    edit_instrument({"Controller Lanes", "Pitch"});
    EXPECT_THAT(lanes, SizeIs(0));
}

TEST_F(PopUps, ANewLaneIsFramedAtOnce) {
    const auto view = [] { return std::pair(PanZoom_zoom_get(), PanZoom_view_matrix_translation_get()); };
    for (const char* lane : {"Sustain", "Pitch"}) {
        edit_instrument({"Controller Lanes", lane});
        frames(2);
        const auto framed = view();
        // Asking for the ideal view must change nothing, which shows that adding the lane had
        // already framed it.
        command(WH_Command_View_SetIdeal);
        EXPECT_EQ(view(), framed) << lane;
    }
    // A zoom set by hand differs from the framed one, so a framing on removal would show as a
    // change.
    PanZoom_zoom_set(2);
    const auto zoomed = view();
    edit_instrument({"Controller Lanes", "Pitch"});
    frames(2);
    EXPECT_EQ(view(), zoomed) << "a lane taken away takes no room";
}

TEST_F(PopUps, TheSettingsSetTheTransposeAndAboutNamesTheVersion) {
    choose("Edit", {"Settings..."});
    choose("SettingsMenu", {"MIDI Input Transpose", "-12"});
    EXPECT_EQ(find("UserSettings")->get("midi_in_transpose"), Variant(-12));
    choose("Edit", {"Settings..."});
    // Choosing a command in the list of keys runs it, which the loop shows.
    choose("SettingsMenu", {"Keys", "Player", "Toggle Loop"});
    EXPECT_TRUE(Player_loop_get());

    choose("Help", {"About"});
    // Index 1 is the second item of the menu. The version is spelled out here, so it has to change
    // along with the project's.
    EXPECT_EQ(find<PopupMenu>("AboutMenu")->get_item_text(1), String("Version 0.1.3"));
}

} // namespace
} // namespace wh::test
