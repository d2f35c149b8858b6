/*
 * Checks what adding, moving and removing instruments, stage groups and controller lanes does to a
 * song, above all which MIDI channel an instrument gets and on which row each group starts. The
 * fixture's cases begin with a new song of one instrument, one group and one page. Most layout
 * checks read the top of the second group, which shows how tall the first has become. The stack
 * cases instead run the same edits twice, with and without what the editing layer keeps, and
 * compare the results. Cases that provoke errors have to take them, or the fixture's teardown
 * fails.
 */
#include "fixture.hpp"

namespace wh::test {
namespace {

struct Instruments : EditingTest {
    // Returns the instrument, not the group. The instrument is first added as usual and then moved
    // to the front of a new group.
    EntityId add_instrument_in_new_group() {
        const EntityId added = add_instrument(false);
        stage_group_add_instrument(added, add_stage_group(), 0, false);
        return added;
    }

    // Needs at least two groups. A group with the default key range and no visible lanes takes 63
    // rows, so the plain answer is 63.
    static int64_t second_group_top() { return StageGroup_y_pos_get(stage_groups_at(1)); }
};

TEST_F(Instruments, TakeTheLowestFreeChannelAndShareTheLast) {
    std::vector<EntityId> added = {instrument};
    // Channel 9 is skipped, which leaves 127 channels for 128 instruments. Entries 0 to 8 get
    // channels 0 to 8, entries 9 to 126 get 10 to 127, and entry 127 has to share channel 127.
    while (added.size() < 128) {
        added.push_back(add_instrument(false));
    }
    EXPECT_EQ(Instrument_midi_channel_get(added[8]), 8u);
    EXPECT_EQ(Instrument_midi_channel_get(added[9]), 10u);
    EXPECT_EQ(Instrument_midi_channel_get(added[127]), 127u);
    // Two instruments are on this channel, and the lookup has to return the first.
    EXPECT_EQ(instrument_by_midi_channel(127), added[126]);
    EXPECT_EQ(stage_group_of_midi_channel(127)->id, group);
    EXPECT_EQ(stage_group_of_midi_channel(9), nullptr);

    // Frees channel 2, the lowest one available to the next instrument. The player's input channel
    // then has to follow the new instrument to 2.
    destroy_instrument(added[2]);
    as_one_step([] { add_instrument(true); });
    EXPECT_EQ(Player_midi_input_channel_get(), 2);
}

TEST_F(Instruments, FallBackToTheFirstGroup) {
    const EntityId added = add_instrument_to_group(missing, false);
    EXPECT_TRUE(StageGroup_instruments_contains(group, added));
    // Both layers report, the lookup first and then the operation. Taking the errors also empties
    // the list for the teardown.
    EXPECT_THAT(errors.take(), ElementsAre("Can't find StageGroup",
                                           "Trying to add new instrument to group which does not exist"));
}

TEST_F(Instruments, GoWithTheirLanesRowsAndEditingRole) {
    const EntityId heir = add_instrument(false);
    add_change(add_controller_lane(instrument, 1), 0, 64);
    add_selected_note(0);
    add_page();
    as_one_step([&] { destroy_instrument(instrument); });
    // One instrument is left on two pages, hence two contents. The heir was added second and has
    // channel 1, which the input channel has to take over.
    EXPECT_EQ(instrument_contents_count(), 2u);
    EXPECT_EQ(control_change_graph_contents_count(), 0u);
    EXPECT_EQ(StageGroup_editing_instrument_get(group), heir);
    EXPECT_EQ(Player_midi_input_channel_get(), 1);
}

TEST_F(Instruments, LanesPushTheGroupsBelowDown) {
    const EntityId lower = add_instrument_in_new_group();
    EXPECT_EQ(second_group_top(), 63);
    EntityId lane = 0;
    as_one_step([&] { lane = add_controller_lane(instrument, 7); });
    EXPECT_EQ(ControlChangeGraph_controller_get(lane), 7u);
    // One lane adds 10 rows to the group above, so 63 becomes 73, and removing it gives them back.
    EXPECT_EQ(second_group_top(), 73);
    as_one_step([&] { destroy_controller_lane(instrument, lane); });
    EXPECT_EQ(second_group_top(), 63);

    // Moves the only member out of the lower group, which has to vanish with it. Index 0 puts the
    // instrument ahead of the one already there.
    as_one_step([&] { stage_group_add_instrument(lower, group, 0, false); });
    EXPECT_EQ(stage_groups_count(), 1u);
    EXPECT_THAT(find_stage_group(group)->instruments, ElementsAre(lower, instrument));
}

TEST_F(Instruments, AKeyRangeThatAScriptSetsMovesTheGroupsBelow) {
    add_instrument_in_new_group();
    as_one_step([&] { StageGroup_y_midi_note_end_set_wrapped(group, 120); });
    // Each key added to the range adds a row: raising the upper end to 120 adds 30 rows, and
    // lowering the other end to 0 adds 30 more, so the top goes from 63 to 93 to 123.
    EXPECT_EQ(second_group_top(), 93);
    as_one_step([&] { StageGroup_y_midi_note_begin_set_wrapped(group, 0); });
    EXPECT_EQ(second_group_top(), 123);
}

TEST_F(Instruments, LeaveEveryGroupThatListsThemAndTheTakeOfTheirRows) {
    const EntityId other = add_instrument_in_new_group();
    // Appending directly does not take the instrument out of its own group, so two groups now list
    // it and both have to let go.
    StageGroup_instruments_append(group, other); // as a script may
    instrument_contents_create_recording_note(*find_instrument_contents(other, page), 0, 60, 10, 90);
    destroy_instrument(other);
    EXPECT_EQ(stage_group_listing(other), nullptr);
    // Undo has to bring back the instrument's contents, but not the notes of the unfinished take.
    undo();
    EXPECT_TRUE(find_instrument_contents(other, page)->recording_notes.empty());
}

TEST_F(Instruments, AllSelectableShowsTheLanesOfWhoeverIsHeard) {
    add_instrument_in_new_group();
    const EntityId other = add_instrument(false);
    add_controller_lane(instrument, 1);
    add_controller_lane(other, 1);
    add_controller_lane(other, 2);
    all_selectable_set_wrapped(true);
    // All three lanes of the first group show: 63 + 3 * 10. Muting the other instrument leaves one
    // lane, 73. Once it alone is soloed and no longer muted, only its two lanes show, 83.
    EXPECT_EQ(second_group_top(), 93);
    Instrument_mute_set_wrapped(other, true);
    EXPECT_EQ(second_group_top(), 73);
    Instrument_solo_set_wrapped(other, true);
    EXPECT_EQ(second_group_top(), 63) << "muted and soloed, and so not heard";
    Instrument_mute_set_wrapped(other, false);
    EXPECT_EQ(second_group_top(), 83);
    destroy_instrument(other);
    // With the soloed instrument gone the first one is heard again, and its single lane gives 73.
    EXPECT_EQ(second_group_top(), 73);
}

TEST_F(Instruments, AGroupKeepsRoomForTheLanesOfTheInstrumentsThatCanBeSelected) {
    const EntityId other = add_instrument(false);
    add_controller_lane(instrument, 1);
    // One lane against two, so the possible sums 0, 1, 2 and 3 each tell which of the instruments
    // were counted.
    add_controller_lane(other, 1);
    add_controller_lane(other, 2);
    for (const bool all : {false, true}) {
        all_selectable_set_wrapped(all);
        // The four bits run through every mix of mute and solo for the two instruments. Flags of
        // 6, for example, solo the first and mute the other.
        for (int flags = 0; flags < 16; ++flags) {
            Instrument_mute_set_wrapped(instrument, (flags & 1) != 0);
            Instrument_solo_set_wrapped(instrument, (flags & 2) != 0);
            Instrument_mute_set_wrapped(other, (flags & 4) != 0);
            Instrument_solo_set_wrapped(other, (flags & 8) != 0);
            size_t shown = 0;
            for (const Instrument& member : model_state().instruments) {
                shown += instrument_is_selectable(member) ? member.control_change_graphs.size() : 0;
            }
            EXPECT_EQ(stage_group_graph_rows(*find_stage_group(group)), shown) << all << " " << flags;
        }
    }
}

TEST_F(Instruments, GroupsAreLaidOutWithinTheRowsThatASongFileHolds) {
    StageGroup_y_pos_set(group, farthest_group_row - 10);
    add_instrument_in_new_group();
    add_instrument_in_new_group();
    std::vector<int64_t> tops;
    for (const StageGroup& each : model_state().stage_groups) {
        tops.push_back(each.y_pos);
    }
    // Laid out downward from the first group's row, the third would start 116 rows past the limit
    // (-10 + 2 * 63), so the whole stack moves up by 116 and the first group ends at 126 before
    // it.
    EXPECT_THAT(tops, ElementsAre(farthest_group_row - 126, farthest_group_row - 63, farthest_group_row));

    // At the other limit there is room below, so the first group has to stay where it was put.
    StageGroup_y_pos_set(group, -farthest_group_row);
    layout_stage_groups_from(0);
    EXPECT_EQ(StageGroup_y_pos_get(group), -farthest_group_row);
    EXPECT_EQ(second_group_top(), -farthest_group_row + 63);
}

/// Where each group starts and which group lists each instrument, after `edits` on a new song; with what the
/// editing layer keeps of the stack, or with every question answered from the song itself.
std::vector<int64_t> stack_after(const std::function<void(Song&)>& edits, bool kept) {
    Song song;
    // Done once the song exists and before the edits run, so that none of the edits under test
    // reaches the hook.
    if (!kept) {
        hooks().editing_notice_edit = nullptr;
    }
    edits(song);
    std::vector<int64_t> stack;
    for (const StageGroup& group : model_state().stage_groups) {
        stack.push_back(group.y_pos);
    }
    // After the tops of the groups comes one number for each instrument: the index of the group
    // that lists it, or -1 for none. Two plain groups of one member each give 0, 63, 0, 1.
    for (const Instrument& instrument : model_state().instruments) {
        const StageGroup* listing = stage_group_listing(instrument.id);
        stack.push_back(listing ? index_of_id(model_state().stage_groups, listing->id) : -1);
    }
    // Checked here because these cases do not use the fixture whose teardown would do it.
    EXPECT_THAT(song.errors.take(), IsEmpty());
    return stack;
}

TEST(StageStack, WhatIsKeptOfItMovesNoGroupThatTheSongWouldNot) {
    const auto new_group = [](bool make_editing = false) {
        stage_group_add_instrument(add_instrument(false), add_stage_group(), 0, make_editing);
    };
    const std::pair<const char*, std::function<void(Song&)>> cases[] = {
        {"a key range set without a layout",
         [&](Song&) {
             new_group();
             new_group();
             StageGroup_y_midi_note_end_set_wrapped(stage_groups_at(0), 100);
             add_instrument(true);
         }},
        {"the lanes of members that all can select",
         [&](Song& song) {
             new_group();
             all_selectable_set_wrapped(true);
             add_controller_lane(song.instrument, 1);
             add_instrument(true);
             Instrument_solo_set_wrapped(song.instrument, true);
             add_instrument(true);
         }},
        {"an editing instrument with lanes",
         [&](Song& song) {
             new_group();
             add_controller_lane(song.instrument, 1);
             // Hands the editing role to an instrument without lanes and back again, so the
             // group's height changes both ways before the last addition.
             StageGroup_editing_instrument_set_wrapped(song.group, add_instrument(false));
             StageGroup_editing_instrument_set_wrapped(song.group, song.instrument);
             add_instrument(false);
         }},
        {"undo and redo",
         [&](Song& song) {
             new_group();
             as_one_step([&] { add_controller_lane(song.instrument, 1); });
             as_one_step([&] { add_instrument(true); });
             undo();
             undo();
             redo();
             add_instrument(true);
         }},
        {"an instrument listed twice",
         [&](Song& song) {
             new_group();
             StageGroup_instruments_insert(stage_groups_at(1), song.instrument, 0);
             stage_group_add_instrument(song.instrument, add_stage_group(), 0, false);
             add_instrument(true);
         }},
        {"a stack taller than a song holds, placed above its rows",
         [&](Song& song) {
             // At 63 rows each, 2 * farthest_group_row / 63 groups fill the span between the two
             // limits, and 100 more make sure that the stack cannot fit.
             song.add_instruments_as_a_reader_does(2 * farthest_group_row / 63 + 100, true, false);
             StageGroup_y_pos_set(song.group, -farthest_group_row);
             add_instrument(true);
             add_instrument(true);
         }},
    };
    for (const auto& [name, edits] : cases) {
        // Each call makes its own song, so the two runs share no edits and their order does not
        // matter.
        EXPECT_EQ(stack_after(edits, true), stack_after(edits, false)) << name;
    }
}

TEST_F(Instruments, AWrongIdIsReportedAndLosesNothing) {
    const EntityId other = add_instrument(false);
    const EntityId lane = add_controller_lane(instrument, 1);
    const std::function<void()> mistakes[] = {
        [&] { EXPECT_EQ(add_controller_lane(missing, 1), 0u); },
        [&] { destroy_controller_lane(other, lane); },
        [&] { stage_group_add_instrument(other, missing, 0, true); },
        [&] { destroy_instrument(missing); },
    };
    for (const auto& mistake : mistakes) {
        expect_no_change(mistake);
        // Taking the errors also clears them, so each mistake has to report one of its own.
        EXPECT_FALSE(errors.take().empty());
    }
}

TEST_F(Instruments, AGroupShowsMidiKeysOnly) {
    // Values outside 0 to 127 are brought to the nearest end, here through two different setters:
    // -5 becomes 0 and 200 becomes 127.
    StageGroup_y_midi_note_begin_set_wrapped(group, -5);
    StageGroup_y_midi_note_end_set_wrapped_needs_commit(group, 200);
    EXPECT_EQ(StageGroup_y_midi_note_begin_get(group), 0);
    EXPECT_EQ(StageGroup_y_midi_note_end_get(group), 127);
}

} // namespace
} // namespace wh::test
