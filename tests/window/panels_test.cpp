/*
 * Works the panels around the stage as a user would and reads the outcome from the model, from the
 * texts and pictures shown, and from the undo steps made. `at` finds a widget by its label or
 * icon, with an index where several look alike, so positions are looked up again after an action
 * that rearranges the panel. The fixtures for instruments, pages and the pitch guide first bring
 * the window into the state that their tests share. Checks of layout read the nodes or the
 * vertices of the last frame.
 */
#include "support/editor_test.hpp"

#include <godot_cpp/classes/line_edit.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include <limits>
#include <map>
#include <numbers>
#include <set>

using namespace godot;
using testing::ElementsAre;

namespace wh::test {
namespace {

using TopBar = EditorTest;

TEST_F(TopBar, ShowsThePlayheadInBarsAndOnTheClock) {
    struct Case {
        int64_t ticks;
        const char* position;
        const char* clock;
    };
    // With 192 ticks to a beat, 24288 is 126.5 beats: 31 whole bars and 2.5 beats, so bar 32, beat
    // 3, and at 120 beats a minute 63.25 seconds. Before the start, -480 is 288 ticks into bar 0,
    // so in its second beat, while the clock counts back 1.25 seconds.
    for (const Case& each :
         {Case{0, "1:1", "0:00:000"}, Case{24288, "32:3", "1:03:250"}, Case{-480, "0:2", "-0:01:250"}}) {
        Player_playhead_start_ticks_set(each.ticks);
        frames();
        EXPECT_TRUE(shows(each.position)) << each.position;
        EXPECT_TRUE(shows(each.clock)) << each.clock;
    }

    // In 3/4 from the second bar, the third beat of the fifth.
    Page_time_signature_changes_create_construct(model_state().editing_page, 768, 3, 4);
    // The bars from 768 on have 576 ticks. 2880 - 768 = 2112 is three of them and 384 ticks, or
    // two beats, so beat 3 of bar 2 + 3.
    Player_playhead_start_ticks_set(2880);
    frames();
    EXPECT_TRUE(shows("5:3"));
}

TEST_F(TopBar, ASettingsMenuStaysOpenUntilEscapeOrAClickElsewhere) {
    choose(at(theme().icon_snap_on), "1/8");
    // This finds its target just because the menu is still open after the first choice.
    click(at("1/3"));
    EXPECT_EQ(Grid_snap_denom_get(), 8);
    EXPECT_TRUE(Grid_triplet_on_get());
    key("Escape");
    EXPECT_FALSE(shows("1/3"));

    click(at(theme().icon_swing_off), MOUSE_BUTTON_RIGHT);
    // The slider has no label of its own, so it is reached from the text above it.
    const Vector2 slider = at("10%") + Vector2(0, 18);
    expect_one_step([&] {
        input().move(slider);
        input().press(MOUSE_BUTTON_LEFT);
        input().move(slider + Vector2(200, 0));
        // The text follows the drag before the button is released, and the whole drag is still one
        // undo step.
        EXPECT_TRUE(shows("100%"));
        input().release(MOUSE_BUTTON_LEFT);
    });
    click({20, 20});
    frames();
    EXPECT_FALSE(shows("100%"));
}

TEST_F(TopBar, TooltipsShowTheKey) {
    const std::pair<Vector2, const char*> cases[] = {
        {at(theme().icon_play_off), "Play (Space)"},
        {at(theme().icon_record_off), "Record (R)\nRight Click: Open Record Settings"},
        {at(theme().icon_clk_off), "Click / Metronome"},
        {on_stage(768, 60), ""},
    };
    // The positions were all looked up beforehand. The stage comes last, so the tooltip of the
    // button before it has to vanish.
    for (const auto& [point, tooltip] : cases) {
        input().move(point);
        frames();
        EXPECT_EQ(shown().tooltip, tooltip);
    }
}

TEST_F(TopBar, OnlyItsEmptyAreaMovesTheWindow) {
    const Vector2i before = shown().window_position;
    // This drag ends on the empty area but starts on a button, and the start decides.
    drag(at(theme().icon_loop_off), {250, 30});
    EXPECT_EQ(shown().window_position, before);
    input().move({250, 20});
    input().press(MOUSE_BUTTON_LEFT);
    input().move({280, 25});
    EXPECT_EQ(shown().window_position, before + Vector2i(30, 5));
}

// Three instruments in the first group, which share one name, so a strip is addressed by its place
// from the top.
class Instruments : public EditorTest {
protected:
    static constexpr const char* piano = "Piano 1";

    void SetUp() override {
        click(at(theme().icon_add));
        click(at(theme().icon_add));
        // A copy of the first order, by which the tests still know each instrument after the
        // strips have moved.
        ids.assign(members(0).begin(), members(0).end());
        ASSERT_EQ(ids.size(), 3u);
    }

    static const IdList& members(size_t group) { return model_state().stage_groups[group].instruments; }

    std::vector<EntityId> ids;
};

TEST_F(Instruments, AStripIsDraggedWithinItsGroupAndIntoANewOne) {
    // Dropped 35 pixels below the last label, the first strip goes behind the other two.
    expect_one_step([&] { drag(at(piano, 0), at(piano, 2) + Vector2(0, 35)); });
    EXPECT_THAT(members(0), ElementsAre(ids[1], ids[2], ids[0]));

    expect_one_step([&] {
        input().move(at(piano, 0));
        input().press(MOUSE_BUTTON_LEFT);
        input().move(at(piano, 0) + Vector2(10, 0));
        input().move(at(piano, 0) + Vector2(12, 0));
        // The top strip is `ids[1]` by now. Let go below the add button, it gets a group of its
        // own.
        input().move(at(theme().icon_add) + Vector2(0, 34));
        input().release(MOUSE_BUTTON_LEFT);
    });
    ASSERT_EQ(stage_groups_count(), 2u);
    EXPECT_THAT(members(1), ElementsAre(ids[1]));
}

TEST_F(Instruments, TheMenuRegroupsAndDeletesAllButTheLast) {
    expect_one_step([&] { choose(at(piano, 2), "Move to New Group (above)"); });
    EXPECT_THAT(members(0), ElementsAre(ids[2]));
    // The strip is alone in its group, so the group it leaves goes away and the count stays at
    // two.
    choose(at(piano, 0), "Move to New Group (below)");
    EXPECT_EQ(stage_groups_count(), 2u);

    // The top strip goes each time: first `ids[2]`, then `ids[0]`. The third Delete meets the last
    // instrument, which stays.
    for (int times = 0; times < 3; ++times) {
        choose(at(piano, 0), "Delete");
    }
    EXPECT_EQ(instruments_count(), 1u);
    EXPECT_EQ(instruments_at(0), ids[1]);
}

TEST_F(Instruments, EachControlReachesItsOwnInstrument) {
    const Instrument& second = *find_instrument(ids[1]);
    const Vector2 dial = at(theme().icon_dial, 1);
    expect_one_step([&] { drag(dial, dial + Vector2(60, 0)); });
    expect_one_step([&] { drag(dial + Vector2(60, 0), dial - Vector2(60, 0)); });
    click(at(theme().icon_mute_off, 1));
    click(at("Delay"));
    // Looked up again, since the delay controls that the click brought up may have moved the dial.
    // The drag goes far past the end, and the send stops at 1.
    const Vector2 send = at(theme().icon_dial, 1) + Vector2(0, 25);
    drag(send, send + Vector2(400, 0));
    EXPECT_EQ(second.pan, 127);
    EXPECT_EQ(second.volume, 0);
    EXPECT_TRUE(second.mute);
    EXPECT_EQ(second.delay_send, 1);
    // The neighbours keep their values, which a control tied to the wrong strip would have
    // changed.
    EXPECT_EQ(Instrument_volume_get(ids[0]), 127);
    EXPECT_EQ(Instrument_pan_get(ids[2]), 64);

    click(at(piano, 1));
    EXPECT_EQ(model_state().stage_groups[0].editing_instrument, ids[1]);
    // The tag stands beside the strip that was just chosen.
    EXPECT_NEAR(at("MIDI In").y, at(piano, 1).y, 10);
}

TEST_F(Instruments, TheListKeepsItsPlaceThroughAMenuActionAndNeverScrollsPastItsEnd) {
    while (instruments_count() < 40) {
        add_instrument(false);
    }
    frames();
    const Vector2 top = at(piano);
    input().move(top);
    for (int notch = 0; notch < 10; ++notch) {
        input().wheel(MOUSE_BUTTON_WHEEL_DOWN);
    }
    // The first label keeps a position even when it is scrolled out of view, so it serves to
    // measure how far the list has moved.
    const Vector2 scrolled = at(piano);
    ASSERT_LT(scrolled.y, top.y);
    choose(at(piano, 8), "Delete");
    EXPECT_EQ(at(piano), scrolled);

    // With nothing unsaved, the new song comes without a question.
    mark_saved();
    window().exe_command(WH_Command_File_New);
    // One build is enough to bring the list back to its top. The new song's list is too short for
    // the old scroll position.
    window().run_gui_frame();
    EXPECT_EQ(at(piano), top);
}

/// Where each strip that the last build made lies in the list, from the list's top, and how long the list is.
struct ListShown {
    std::map<EntityId, float> strips;
    float length = 0;

    static ListShown of_last_build() {
        ListShown shown;
        const GuiNode* content = nullptr;
        for (const Instrument& instrument : model_state().instruments) {
            const EntityId id = instrument.id;
            // This must be mixed just as the panel mixes the id of its strips, or no strip would
            // be found.
            const GuiId strip = gui_hash_mix(gui_hash("instrument panel"), static_cast<uint32_t>(id));
            const auto found = Editor::nodes([&](const GuiNode& node) { return node.id == strip; });
            if (found.empty()) {
                // A strip that was not made has no node and is left out of the map, which is what
                // the test counts.
                continue;
            }
            // Climbs from the first strip found to the scrollable ancestor, whose first child
            // holds the whole list. Later strips reuse the result.
            for (const GuiNode* node = found.front(); !content; node = node->parent) {
                content = node->scrollable ? node->first_child : nullptr;
            }
            // Measured from the list's own top, so the scroll position cancels out and two builds
            // can be compared.
            shown.strips[id] = found.front()->rect.position.y - content->rect.position.y;
        }
        shown.length = content ? content->rect.size.y : 0;
        return shown;
    }
};

TEST_F(Instruments, AStripFarOutOfViewIsNotMadeYetTakesItsRoom) {
    constexpr int64_t in_first_group = 150;
    constexpr int64_t in_groups_of_their_own = 150;
    while (instruments_count() < in_first_group) {
        add_instrument_to_group(stage_groups_at(0), false);
    }
    // The second half has a group for each instrument, so the room that the groups take up counts
    // as well.
    for (int64_t group = 0; group < in_groups_of_their_own; ++group) {
        add_instrument_to_group(add_stage_group(), false);
    }
    // Strips with the "MIDI In" tag and without, and one with its controls for the delay.
    Instrument_midi_channel_set(instruments_at(200), 3);
    Player_midi_input_channel_set(3);
    struct Case {
        bool delay_shown;
        bool all_selectable;
    };
    for (const auto& [delay_shown, all_selectable] : {Case{false, false}, Case{true, true}}) {
        DelayUnit_ui_active_set(delay_shown);
        all_selectable_set_wrapped(all_selectable);
        const Vector2 size = window().get_size();
        input().move(at(piano));
        // The three rounds look at the top of the list, a place further down, and one much further
        // still.
        for (const int notches : {0, 30, 300}) {
            SCOPED_TRACE(testing::Message() << "delay " << delay_shown << ", notches " << notches);
            for (int notch = 0; notch < notches; ++notch) {
                input().wheel(MOUSE_BUTTON_WHEEL_DOWN);
            }
            frames();
            const ListShown partly = ListShown::of_last_build();
            // Fewer than a hundred of the three hundred strips are made, which is the saving that
            // the test is about.
            EXPECT_LT(partly.strips.size(), 100u);
            // A window as high as the whole list makes every strip.
            window().set_size({size.x, partly.length + size.y});
            frames();
            const ListShown wholly = ListShown::of_last_build();
            window().set_size(size);
            frames();
            ASSERT_EQ(wholly.strips.size(), instruments_count());
            // Exact equality: the room kept for a strip that is not made has to be the room that
            // it takes once it is. An error in one strip would shift all those after it.
            EXPECT_EQ(partly.length, wholly.length);
            for (const auto& [id, top] : partly.strips) {
                EXPECT_EQ(top, wholly.strips.at(id)) << id;
            }
        }
        // As many notches as went down in all three rounds, so the next case starts from the top.
        for (int notch = 0; notch < 330; ++notch) {
            input().wheel(MOUSE_BUTTON_WHEEL_UP);
        }
    }
}

TEST_F(Instruments, WhoeverAnswersTheEditButtonMayReplaceTheSong) {
    // Static because the lambda has to become a plain function pointer and so can't capture. It
    // outlives the test, hence the clearing.
    static std::vector<EntityId> asked_for;
    asked_for.clear();
    void (*answer)(EntityId) = [](EntityId id) {
        asked_for.push_back(id);
        // The song is replaced while the window is still handling the click, so the instrument
        // that the button belongs to is gone when the handler returns.
        window().exe_command(WH_Command_File_New);
    };
    // The menu that normally answers is taken off, so the handler here is the one that runs.
    window().disconnect("edit_instrument", Callable(find("InstrumentMenu"), "open"));
    window().connect("edit_instrument", callable_mp_static(answer));
    mark_saved();
    input().move(at("Edit", 1));
    input().press(MOUSE_BUTTON_LEFT);
    EXPECT_TRUE(asked_for.empty());
    input().release(MOUSE_BUTTON_LEFT);
    EXPECT_THAT(asked_for, ElementsAre(ids[1]));
    // The new song has a single instrument, so one button shows that the window went on with the
    // new list.
    EXPECT_EQ(labels("Edit").size(), 1u);
}

TEST_F(Instruments, AValueOutOfRangeLeavesTheHandleOnItsTrack) {
    // In place, as the setters refuse them.
    DelayUnit_ui_active_set(true);
    model_state().synth.delay_unit.amount = std::numeric_limits<float>::quiet_NaN();
    model_state().synth.delay_unit.feedback = -3;
    find_instrument(ids[0])->volume = 1000;
    frames();
    for (const GuiNode* track : nodes([](const GuiNode& node) {
             return node.clickable && std::holds_alternative<GuiOffset>(node.layout);
         })) {
        // Comparisons with NaN are false, so a handle placed by the NaN amount would fail both
        // checks and not slip through.
        EXPECT_GE(track->first_child->rect.position.x, track->rect.position.x);
        EXPECT_LE(track->first_child->rect.get_end().x, track->rect.get_end().x);
    }
}

using Widgets = EditorTest;

TEST_F(Widgets, HaveIdsOfTheirOwnInALargeSong) {
    DelayUnit_ui_active_set(true);
    for (int count = 0; count < 100; ++count) {
        page_arrangement_create(add_page());
    }
    for (int count = 0; count < 7; ++count) {
        add_stage_group();
    }
    for (int count = 0; count < 64; ++count) {
        // The new instruments are dealt out in turn over the groups, so that ids have to differ
        // between groups as well as within one.
        add_instrument_to_group(stage_groups_at(count % stage_groups_count()), false);
    }
    frames();
    // Nodes without a name share the id 0 and are left out.
    const auto named = nodes([](const GuiNode& node) { return node.id != 0; });
    std::set<GuiId> ids;
    for (const GuiNode* node : named) {
        ids.insert(node->id);
    }
    // The set drops duplicates, so equal sizes mean that no two named widgets share an id.
    EXPECT_EQ(ids.size(), named.size());
}

// Three pages, the first from the new song and two from the add button of the tabs, which is the
// second such icon in the window.
class Pages : public EditorTest {
protected:
    void SetUp() override {
        click(at(theme().icon_add, 1));
        click(at(theme().icon_add, 1));
    }

    // Goes by the arrangement and not by the list of pages, so a page that is linked twice appears
    // twice.
    static std::vector<std::string> order() {
        std::vector<std::string> names;
        for (const PageArrangeEntry& entry : model_state().page_arrangement) {
            names.push_back(*find_page(entry.page)->name);
        }
        return names;
    }
};

TEST_F(Pages, ATabIsDraggedToAnotherPlace) {
    // Ten pixels to either side of a tab's middle decide whether the dragged tab lands before or
    // after it.
    expect_one_step([&] { drag(at("Page 3"), at("Page 1") - Vector2(10, 0)); });
    EXPECT_THAT(order(), ElementsAre("Page 3", "Page 1", "Page 2"));
    EXPECT_EQ(viewing_page_entry_get(), page_arrangement_at(0));
    expect_one_step([&] { drag(at("Page 3"), at("Page 1") + Vector2(10, 0)); });
    EXPECT_THAT(order(), ElementsAre("Page 1", "Page 3", "Page 2"));
}

TEST_F(Pages, TheMenuChangesTheArrangement) {
    expect_one_step([&] { choose(at("Page 1"), "Duplicate (linked)"); });
    expect_one_step([&] { choose(at("Page 2"), "Duplicate"); });
    // The first tab has no neighbour on its left, so this changes nothing. The two duplicates went
    // to the end: the linked one is Page 1 again, the other a page of its own.
    choose(at("Page 1"), "Merge Left");
    EXPECT_THAT(order(), ElementsAre("Page 1", "Page 2", "Page 3", "Page 1", "Page 4"));
    expect_one_step([&] { choose(at("Page 4"), "Skip"); });
    expect_one_step([&] { choose(at("Page 4 (skip)"), "Delete"); });

    click(at("Page 2"));
    // The arrangement is 1, 2, 3, 1 after the deletion. Merging 2 with 3 leaves three entries, and
    // the middle one is as long as both together.
    expect_one_step([&] { choose(at("Page 2"), "Merge Right"); });
    EXPECT_EQ(order().size(), 3u);
    EXPECT_EQ(Page_length_get(PageArrangeEntry_page_get(page_arrangement_at(1))), 2 * 3072);
}

TEST_F(Pages, AnArchivedPageIsListedUntilItComesBack) {
    choose(at("Page 2"), "Archive");
    EXPECT_FALSE(shows("Page 2"));
    click(at(theme().icon_archive));
    click(at("Page 2"));
    EXPECT_EQ(Page_name_get(editing_page_get()), "Page 2");
    choose(at("Page 2"), "Unarchive");
    // The page comes back at the end, not in its old place.
    EXPECT_THAT(order(), ElementsAre("Page 1", "Page 3", "Page 2"));
    EXPECT_TRUE(pictures(theme().icon_archive).empty());
}

TEST_F(Pages, RenamingCutsALongNameAtAWholeCharacterAndAClickDiscardsIt) {
    choose(at("Page 1"), "Rename");
    type("Lost");
    click({250, 20});
    frames(2);
    EXPECT_EQ(order()[0], "Page 1");

    click(at("Page 1"));
    // The second argument marks the press as a double click, which opens the entry without the
    // menu.
    input().press(MOUSE_BUTTON_LEFT, true);
    input().release(MOUSE_BUTTON_LEFT);
    const std::string fits(126, 'a');
    // The sharp sign takes three bytes in UTF-8, which makes 130 with the rest. The cut drops the
    // whole sign and the letter after it, so no broken character is left.
    expect_one_step([&] { enter(fits + "♯b"); });
    EXPECT_EQ(order()[0], fits);
}

/// The text entry that the window keeps over what it edits; null when none is open.
LineEdit* open_entry() {
    LineEdit* entry = nullptr;
    for (int32_t index = 0; index < EditorTest::window().get_child_count(); ++index) {
        // Keeps the first entry found, and the cast gives null for children of other kinds.
        entry = entry ? entry : Object::cast_to<LineEdit>(EditorTest::window().get_child(index));
    }
    return entry;
}

TEST_F(Pages, WhatARenamingEntryCoversDoesNotShowThroughIt) {
    // The topmost of what the window draws: a box in one opaque colour, and its bounds.
    const auto topmost_box = [&] {
        const std::vector<host::Vertex> vertices = drawn_vertices();
        // Starts from a real corner, because an empty rectangle at the origin would pull the
        // origin into the bounds.
        Rect2 bounds(vertices.back().position, Vector2());
        bool opaque = true;
        // The last six vertices are two triangles, which make up one box.
        for (size_t index = vertices.size() - 6; index < vertices.size(); ++index) {
            bounds = bounds.expand(vertices[index].position);
            opaque = opaque && vertices[index].color.a == 1;
        }
        return std::pair(bounds, opaque);
    };
    choose(at("Page 1"), "Rename");
    const LineEdit* entry = open_entry();
    ASSERT_NE(entry, nullptr);
    const Rect2 covered = entry->get_global_rect(); // the entry is freed when it closes
    EXPECT_EQ(topmost_box(), std::pair(covered, true)) << "the entry's backing";
    key("Escape");
    frames();
    EXPECT_NE(topmost_box().first, covered) << "the backing goes with the entry";
}

TEST_F(Pages, ThePlayheadStopsAboveTheTabs) {
    Player_playhead_start_ticks_set(0);
    frames();
    const Vector2 tab = at("Page 1");
    // Shifts the view so that tick 0, where the playhead stands, falls on the middle of the tab.
    // Elsewhere the playhead would miss the tab and the test would prove nothing.
    PanZoom_view_matrix_translation_set({tab.x - custom_rect(0).position.x, 0});
    frames();
    float lowest = 0;
    // Stays infinite if no vertex has the playhead's colour, and then the check of its place
    // fails.
    float leftmost = std::numeric_limits<float>::infinity();
    for (const host::Vertex& vertex : drawn_vertices()) {
        if (vertex.color == theme().playhead_color) {
            lowest = std::max(lowest, vertex.position.y);
            leftmost = std::min(leftmost, vertex.position.x);
        }
    }
    ASSERT_NEAR(leftmost, tab.x, 1) << "the playhead runs through the tab";
    EXPECT_LT(lowest, tab.y - 8);
}

using GlobalRows = EditorTest;

TEST_F(GlobalRows, OnlyASensibleTempoOrTimeSignatureIsTaken) {
    // 1e999 is too large even for a double, 1e39 is too large for a float, and 1e-60 turns to zero
    // in one. Each refusal leaves 120 on the button, where the next round looks for it.
    for (const char* text : {"fast", "0", "-60", "1e999", "1e39", "1e-60"}) {
        click(at("120"));
        enter(text);
    }
    for (const char* text : {"7", "7/0", "0/4", "7/8/4", "x/8", "7/"}) {
        click(at("4/4"));
        enter(text);
    }
    EXPECT_EQ(debug_edits_count(), 0);

    expect_one_step([&] { click(at("120")), enter("93.5"); });
    expect_one_step([&] { click(at("4/4")), enter("7/8"); });
    EXPECT_TRUE(shows("93.5") && shows("7/8"));
}

TEST_F(GlobalRows, AnEntryFitsTheButtonThatItEdits) {
    for (const char* shown : {"120", "4/4"}) {
        const Rect2 button = labels(shown).at(0)->parent->rect;
        click(at(shown));
        const LineEdit* entry = open_entry();
        ASSERT_NE(entry, nullptr) << shown;
        // Merging the two rectangles gives back the button alone if the entry lies wholly within
        // it.
        EXPECT_EQ(button.merge(entry->get_global_rect()), button)
            << shown << ": " << host::to_utf8(String(entry->get_global_rect())) << " over "
            << host::to_utf8(String(button));
        key("Escape");
        frames();
    }
}

TEST_F(GlobalRows, AKeyWorksInTheFrameInWhichAnEntryWasClosed) {
    for (const char* closing_key : {"Enter", "Escape"}) {
        // Read anew in each round, since the round before has switched it.
        const bool looped = Player_loop_get();
        click(at("120"));
        key(closing_key);
        // No frame is run in between, so the key arrives while the closing is fresh and must still
        // reach the command.
        key("L");
        EXPECT_NE(Player_loop_get(), looped) << closing_key;
        frames(2);
    }
}

TEST_F(GlobalRows, ATagRowIsOpenedDrawnOnAndItsTagRetyped) {
    // The pointer has to be over the row's button first, for the one that opens the track to show.
    input().move(at("120"));
    click(at("Show Track"));
    frames(20);
    const Vector2 tag(on_stage(772, 60).x, custom_rect(0).position.y + 12);
    click(tag);
    click(tag + Vector2(20, 0));
    input().press(MOUSE_BUTTON_LEFT, true);
    input().release(MOUSE_BUTTON_LEFT);
    enter("80");
    const Page& page = *find_page(editing_page_get());
    // One change in all, so the later clicks beside its start met the tag that was there and did
    // not make another.
    ASSERT_EQ(page.tempo_changes.size(), 1u);
    EXPECT_EQ(page.tempo_changes[0].bpm, 80);

    input().move(at("120"));
    click(at("Hide Track"));
    // The row holds a change now, and it stays open in spite of the click.
    EXPECT_TRUE(shows("Hide Track"));
}

class PitchGuide : public EditorTest {
protected:
    // Distances from the wheel's centre, in pixels, that fall within its two rings.
    static constexpr float on_root_ring = 125;
    static constexpr float on_scale_ring = 76;

    void SetUp() override { click(at("PG Off")); }

    // Pitch class 0 is at the top and the others follow clockwise, 30 degrees apart. The cosine is
    // negated because y grows downwards: class 3 comes out straight to the right, and 9 to the
    // left.
    static Vector2 sector(int pitch_class, float radius) {
        const Rect2 wheel = custom_rect(1);
        const float angle = static_cast<float>(pitch_class) * std::numbers::pi_v<float> / 6;
        return wheel.position + wheel.size / 2 + Vector2(std::sin(angle), -std::cos(angle)) * radius;
    }

    static std::vector<int> scale(int64_t guide) {
        std::vector<int> notes;
        for (int pitch_class = 0; pitch_class < 12; ++pitch_class) {
            if (pitch_guide_has_note(guide, pitch_class)) {
                notes.push_back(pitch_class);
            }
        }
        return notes;
    }
};

TEST_F(PitchGuide, TheWheelSetsTheRootAndTheScale) {
    EXPECT_EQ(global_pitch_guide_get(), 218785);
    EXPECT_TRUE(shows("✎"));
    click(sector(9, on_root_ring));
    click(at("Preset"));
    click(at("Blues"));
    // The blues scale on A is 9, 0, 2, 3, 4, 7. The click on the root 9 does not remove it, 3 goes
    // out and 1 comes in, which leaves the six notes expected below.
    click(sector(9, on_scale_ring));
    click(sector(3, on_scale_ring));
    click(sector(1, on_scale_ring));
    frames();
    EXPECT_THAT(scale(global_pitch_guide_get()), ElementsAre(0, 1, 2, 4, 7, 9));
    EXPECT_TRUE(shows("A"));
    // The pointer still rests on C sharp, four semitones above A, hence the major third.
    EXPECT_EQ(shown().tooltip,
              "Toggle Scale Note (Gray Horizontal Lines)\nScale Position is 3🠉 (Major 3rd)\n");
    EXPECT_THAT(drawn_texts(), testing::IsSupersetOf({"★", "C♯/D♭", "7🠋"}));

    input().move(at("A"));
    click(at("Turn Off"));
    EXPECT_EQ(global_pitch_guide_get(), 0);
    EXPECT_FALSE(shows("Preset"));
}

TEST_F(PitchGuide, CreateOnEditMakesAChangeUnlessThePlayheadIsOnOne) {
    const ModelList<PitchGuideChange>& changes = find_page(editing_page_get())->pitch_guide_changes;
    click(at("Create On Edit"));
    Player_playhead_start_ticks_set(768);
    click(sector(2, on_root_ring));
    // The playhead has not moved, so this click alters the change made by the last one, and its
    // root goes from 2 to 7.
    click(sector(7, on_root_ring));
    // One tick further there is no change under the playhead, so the next click makes a second
    // one.
    Player_playhead_start_ticks_set(769);
    click(sector(7, on_root_ring));
    EXPECT_THAT(positions(changes), ElementsAre(768, 769));
    EXPECT_EQ(pitch_guide_root(changes[0].pitch_guide), 7);
    EXPECT_EQ(global_pitch_guide_get(), 218785);
    EXPECT_FALSE(shows("✎"));
}

using Toolbar = EditorTest;

TEST_F(Toolbar, ChoosesTheToolButVelocityOnlyWithASelection) {
    click(at(theme().icon_page_split));
    // Nothing is selected yet, so the click leaves the page split tool in place.
    click(at(theme().icon_velocity));
    EXPECT_EQ(mouse_tool_get(), WH_MouseToolType_PageSplit);
    click(at(theme().icon_draw));
    // The note just drawn is the selection that the velocity tool needs.
    draw_note(768, 60);
    click(at(theme().icon_velocity));
    EXPECT_EQ(mouse_tool_get(), WH_MouseToolType_EditVelocity);
}

/// The colour of the topmost triangle over `point` that its canvas item's clip lets show, as of its first
/// corner; transparent where nothing is drawn.
Color topmost_color_at(const host::Canvas& canvas, Vector2 point) {
    Color seen(0, 0, 0, 0);
    // Later layers and triangles are drawn over earlier ones, so the last hit overwrites those
    // before it.
    for (const host::Canvas::Layer& layer : canvas.layers()) {
        if (layer.clip && !layer.clip->has_point(point)) {
            continue;
        }
        const std::vector<uint32_t>& indices = layer.item->indices;
        for (size_t first = 0; first + 2 < indices.size(); first += 3) {
            Vector2 corners[3];
            for (size_t corner = 0; corner < 3; ++corner) {
                corners[corner] =
                    layer.transform.xform(layer.item->vertices[indices[first + corner]].position);
            }
            const auto side = [&](size_t from, size_t to) {
                return (corners[to] - corners[from]).cross(point - corners[from]);
            };
            const auto [least, most] = std::minmax({side(0, 1), side(1, 2), side(2, 0)});
            // The point is inside if it lies on the same side of all three edges, whichever way
            // the corners run. Sides of 2, 5 and -1 are outside; a zero, on an edge, counts as
            // inside.
            if (least >= 0 || most <= 0) {
                seen = layer.item->vertices[indices[first]].color;
            }
        }
    }
    return seen;
}

TEST_F(Toolbar, LiesOverTheNotesThatRunUnderIt) {
    const Vector2 tool = at(theme().icon_draw);
    const std::vector<const GuiNode*> boxes = nodes([&](const GuiNode& node) {
        const auto* style = std::get_if<GuiStyle>(&node.content);
        return style && style->fill == theme().color_button_background && node.rect.has_point(tool);
    });
    ASSERT_EQ(boxes.size(), 1);
    const Rect2 strip = boxes[0]->rect;
    // Two notes of one key, in the strip's height, overlapping from beside the strip to past the window's
    // edge.
    int64_t pitch = 127;
    // Rows go down the screen as the pitch falls, so the loop stops at the first key level with
    // the middle of the strip or below it.
    while (pitch > 0 && on_stage(0, pitch).y < strip.get_center().y) {
        --pitch;
    }
    const int64_t beat = ticks_per_beat_get();
    // The reverse of `on_stage` along the time axis, scaled by the width of one beat.
    const auto tick_at = [&](float x) {
        return static_cast<int64_t>((x - on_stage(0, pitch).x) /
                                    (on_stage(beat, pitch).x - on_stage(0, pitch).x) *
                                    static_cast<float>(beat));
    };
    const int64_t overlap_start = tick_at(strip.position.x - 100);
    const int64_t end = tick_at(window().get_size().x + 100);
    for (const int64_t start : {int64_t{0}, overlap_start}) {
        InstrumentContents_notes_create_construct(instruments_at(0), editing_page_get(), start, pitch,
                                                  end - start, 100, false, false, 0, 0);
    }
    frames();

    const float y = on_stage(0, pitch).y;
    const Color overlap_mark(1, 0, 1, 0.75f);
    // Makes sure that the overlapping notes do reach the strip at this height. Without them the
    // next check would pass on an empty stage.
    ASSERT_EQ(topmost_color_at(canvas(), {strip.position.x - 4, y}), overlap_mark) << "beside the strip";
    EXPECT_EQ(topmost_color_at(canvas(), {strip.position.x + 3, y}), theme().color_button_background)
        << "on the strip";
}

using FloatingWindows = EditorTest;

TEST_F(FloatingWindows, TheCommandWindowRunsTheFirstCommandThatBeginsWithTheText) {
    draw_note(768, 60);
    command(WH_Command_CommandWindow_Open);
    type("EDIT/m");
    frames();
    EXPECT_TRUE(shows("Edit/Move Notes Down Octave") && !shows("Edit/Undo"));
    // Adds no text and runs the first of the matches, which moves the note up from 60 to 61. The
    // octave command matches too but is not the first.
    enter("");
    EXPECT_EQ(notes()[0].pitch, 61);

    command(WH_Command_CommandWindow_Open);
    // Nothing begins with this text, as the command is called "Edit/Undo", so the pitch is still
    // 61 at the end.
    enter("undo");
    command(WH_Command_CommandWindow_Open);
    click({200, 20});
    frames();
    EXPECT_FALSE(debug_command_window_open_get() || Player_playing_get());
    EXPECT_EQ(notes()[0].pitch, 61);
}

TEST_F(FloatingWindows, TheCommandWindowListsAsManyCommandsAsItShowsWhole) {
    command(WH_Command_CommandWindow_Open);
    frames();
    std::vector<const GuiNode*> listed;
    for (int32_t command = WH_Command_None + 1; command < command_count; ++command) {
        if (const std::vector<const GuiNode*> found = labels(command_name(command)); !found.empty()) {
            listed.push_back(found[0]);
        }
    }
    ASSERT_GT(listed.size(), 5u);
    EXPECT_LT(listed.size(), static_cast<size_t>(command_count - 1));
    const GuiNode* frame = listed.back();
    // Climbs to the nearest ancestor that clips, whose rectangle is what can be seen of the list.
    while (frame && !frame->clip) {
        frame = frame->parent;
    }
    ASSERT_NE(frame, nullptr);
    // The last command listed must end within the frame, so none is cut in half.
    EXPECT_LE(listed.back()->rect.get_end().y, frame->rect.get_end().y);
    EXPECT_EQ(listed[0]->rect.position.x, listed.back()->rect.position.x);
}

TEST_F(FloatingWindows, TheUndoWindowShowsTheEndOfALongHistory) {
    command(WH_Command_DebugUndoWindow_Toggle);
    for (int bpm = 1; bpm <= 500; ++bpm) {
        global_bpm_set(static_cast<float>(bpm));
    }
    click(at(theme().icon_snap_on));
    frames();
    const std::vector<std::string> texts = drawn_texts();
    // The click on the snap button is the newest entry, and it stands at the end with the marks of
    // its group around it.
    EXPECT_THAT(
        std::vector(texts.end() - 5, texts.end()),
        ElementsAre("global_bpm", "LONG_UNDO_GROUP_BEGIN", "|", "Grid_snap_on", "LONG_UNDO_GROUP_END"));
    // Of the five hundred tempo edits, just those near the end are made into labels.
    EXPECT_LT(labels("global_bpm").size(), 30u);

    const float bottom = at("Grid_snap_on").y;
    input().move(at("Grid_snap_on"));
    input().wheel(MOUSE_BUTTON_WHEEL_UP);
    // The list rests at its end, so a notch up moves the last entry 30 pixels down.
    EXPECT_EQ(at("Grid_snap_on").y, bottom + 30);
}

} // namespace
} // namespace wh::test
