/*
 * Checks what happens to whole pages: naming, duplicating, deleting, joining, splitting, archiving
 * and viewing them. Pages are kept in one list and played through the entries of the arrangement,
 * so the tests look at both, and at the rows that hold an instrument's notes or a lane's changes
 * on one page. Duplicating, splitting and joining put their new page at the end of the list, where
 * the tests pick it up right after. Split and merge tests also compare times in microseconds,
 * since ticks count from each page's own start while the music has to stay where it was.
 */
#include "fixture.hpp"
#include "support/contents_rows.hpp"

namespace wh::test {
namespace {

struct Pages : EditingTest {
    // One id for each entry, so a page that is entered twice appears twice.
    static std::vector<EntityId> play_order() {
        std::vector<EntityId> pages;
        for (const PageArrangeEntry& each : model_state().page_arrangement) {
            pages.push_back(each.page);
        }
        return pages;
    }

    /// Intro, length and outro.
    static std::vector<int64_t> extent(EntityId id) {
        return {Page_intro_length_get(id), Page_length_get(id), Page_outro_length_get(id)};
    }

    // Good only right after an operation that adds a page, as a further one or an undo changes the
    // answer.
    static EntityId newest_page() { return model_state().pages.back().id; }
};

// Renaming the second page frees its number, though Page 22 begins with the same letters: names
// have to be compared whole.
TEST_F(Pages, TakeTheFirstFreeName) {
    const EntityId second = add_page();
    add_page();
    pages_create();
    Page_name_set(second, "Page 22");
    EXPECT_EQ(new_page_name(), "Page 2");
}

// The twin gets what is heard, and the intro and metre with it, but not passing state: the copied
// note is neither selected nor playing.
TEST_F(Pages, ADuplicateSoundsTheSame) {
    const EntityId lane = add_controller_lane(instrument, 1);
    // Two changes on one tick, where their order in the list decides which value remains. The twin
    // must end with 127, the one added first.
    add_change(lane, 96, 127);
    add_change(lane, 96, 0);
    Note_playing_set(add_selected_note(-48, 72, 30), true);
    Page_time_signature_changes_create_construct(page, 768, 7, 8);
    Page_intro_length_set(page, 48);

    as_one_step([&] { duplicate_page(page); });
    const Page& twin = model_state().pages.back();
    EXPECT_EQ(twin.name, "Page 2");
    EXPECT_EQ(extent(twin.id), extent(page));
    EXPECT_EQ(twin.time_signature_changes.front().denom, 8);
    EXPECT_EQ(span_of(row(twin.id).notes.front().id), (SongSpan{-48, 30}));
    EXPECT_FALSE(row(twin.id).notes.front().playing);
    EXPECT_TRUE(row(twin.id).selected_notes.empty());
    EXPECT_EQ(find_control_change_graph_contents(lane, twin.id)->changes.back().value, 127);
}

// A copied note is heard as an insertion followed by its values. A note that a split moves is
// heard as a removal and an insertion, with no edits of its values.
TEST_F(Pages, ScriptsHearOfEachNoteThatIsDuplicatedOrSplitOff) {
    constexpr EditTag inserted = WH_EDIT_TAG_InstrumentContents_notes_INSERT;
    constexpr EditTag removed = WH_EDIT_TAG_InstrumentContents_notes_REMOVE;
    std::vector<EditTag> heard;
    // Runs an operation and returns the tags of its note edits in order. The hook refers to locals
    // of this test, so it is taken off again, and exchange empties heard for the next call.
    const auto note_edits_of = [&](auto operation) {
        hooks().gdata_notify_edit_applied = [&](const EditRecord& edit) {
            if (std::string_view(edit_tag_info(edit.tag).name).starts_with("WH_EDIT_TAG_Note_") ||
                edit.tag == inserted || edit.tag == removed) {
                heard.push_back(edit.tag);
            }
        };
        operation();
        hooks().gdata_notify_edit_applied = nullptr;
        return std::exchange(heard, {});
    };

    add_note(800);
    EXPECT_THAT(note_edits_of([&] { duplicate_page(page); }),
                ElementsAre(inserted, WH_EDIT_TAG_Note_song_pos, WH_EDIT_TAG_Note_pitch,
                            WH_EDIT_TAG_Note_length, WH_EDIT_TAG_Note_velocity));
    // Both 800 and 900 lie behind the split at 768, hence two pairs of removal and insertion.
    add_note(900);
    EXPECT_THAT(note_edits_of([&] { split_page(page, 768); }),
                ElementsAre(removed, inserted, removed, inserted));
}

// While another entry plays the page, removing one keeps it. Removing the last destroys the page
// with its rows, and editing moves to the other page. The one row left is that of the single
// instrument on that page.
TEST_F(Pages, APageGoesWithItsLastEntry) {
    const EntityId repeat = page_arrangement_create(page);
    const EntityId other = append_page(768);
    page_arrangement_remove_entry(repeat);
    EXPECT_TRUE(pages_contains(page));
    as_one_step([&] { page_arrangement_remove_entry(entry); });
    EXPECT_FALSE(pages_contains(page));
    EXPECT_EQ(instrument_contents_count(), 1u);
    EXPECT_EQ(editing_page_get(), other);
}

/// The rows of a page between two others, some of them behind rows of a later page, go in one pass and come
/// back in one, each announced, and are found by their keys at every step.
TEST_F(Pages, DeletingAPageTakesItsRowsFromAmongOthersAndUndoPutsThemBack) {
    const EntityId middle = append_page(768);
    append_page(768);
    const EntityId later = add_instrument(false);
    add_controller_lane(later, 7);
    add_controller_lane(instrument, 1);
    const EntityId middle_entry = model_state().page_arrangement[1].id;
    int rows_heard = 0;
    // Set after the pages, instruments and lanes are in place, so that only the deletion, its undo
    // and its redo are counted.
    hooks().gdata_notify_edit_applied = [&](const EditRecord& edit) {
        const bool is_row = edit.tag == WH_EDIT_TAG_instrument_contents_REMOVE ||
                            edit.tag == WH_EDIT_TAG_instrument_contents_INSERT ||
                            edit.tag == WH_EDIT_TAG_control_change_graph_contents_REMOVE ||
                            edit.tag == WH_EDIT_TAG_control_change_graph_contents_INSERT;
        rows_heard += is_row ? 1 : 0;
    };
    const std::string before = snapshot(SnapshotOf::Undoable);
    const size_t rows_before = model_state().instrument_contents.size();

    page_arrangement_remove_entry(middle_entry);
    // Two instruments have a row each on the middle page. The rows of the lanes are in a list of
    // their own and do not count here.
    EXPECT_EQ(model_state().instrument_contents.size(), rows_before - 2);
    EXPECT_EQ(try_find_instrument_contents(later, middle), nullptr);
    // Taking rows out of the middle shifts those behind them, so a lookup that still went by the
    // old places would give a wrong row.
    EXPECT_TRUE(rows_are_found_by_their_keys());
    undo();
    EXPECT_EQ(snapshot(SnapshotOf::Undoable), before);
    EXPECT_TRUE(rows_are_found_by_their_keys());
    redo();
    EXPECT_EQ(model_state().instrument_contents.size(), rows_before - 2);
    EXPECT_TRUE(rows_are_found_by_their_keys());
    hooks().gdata_notify_edit_applied = nullptr;
    EXPECT_EQ(rows_heard, 3 * 4); // Two instrument rows and two lane rows, removed, put back and removed.
}

// The second page has no tempo at its start and plays at the song's 120 there. Behind the first
// page's 90 it would go on at 90, so 120 is put at the seam, 3072. Its own positions move by 3072:
// 384 to 3456, 768 to 3840 and -48 to 3024, in front of the first page's note at 3100. The intro
// comes from the first page and the outro from the second.
TEST_F(Pages, JoiningPutsTheGlobalTempoBackAtTheSeam) {
    const EntityId second = append_page(1536);
    const EntityId third = append_page(768);
    Page_intro_length_set(page, 96);
    Page_outro_length_set(second, 384);
    Page_tempo_changes_create_construct(page, 0, 90);
    Page_tempo_changes_create_construct(second, 384, 150);
    Page_time_signature_changes_create_construct(second, 768, 3, 4);
    add_note(3100);
    add_note(-48, 60, 48, 100, instrument, second);

    as_one_step([] { join_with_previous_page(page_arrangement_at(1)); });
    const Page& joined = model_state().pages.back();
    EXPECT_THAT(play_order(), ElementsAre(joined.id, third));
    EXPECT_EQ(pages_count(), 2u);
    // The name is chosen while the old pages still hold theirs, so 1 to 3 are taken.
    EXPECT_EQ(joined.name, "Page 4");
    EXPECT_THAT(extent(joined.id), ElementsAre(96, 4608, 384));
    EXPECT_THAT(positions(joined.tempo_changes), ElementsAre(0, 3072, 3456));
    EXPECT_EQ(joined.tempo_changes[1].bpm, 120.0f);
    EXPECT_THAT(positions(joined.time_signature_changes), ElementsAre(3840));
    EXPECT_THAT(positions(row(joined.id).notes), ElementsAre(3024, 3100));
}

// The second page's positions move by 3072, so -72 meets 3000 and 28 meets 3100. With the first
// page's events last, its values, 1 and 90, are those that hold afterwards.
TEST_F(Pages, JoiningPutsTheSecondPagesEventsBeforeTheFirstPagesAtOnePosition) {
    const EntityId second = append_page(1536);
    const EntityId lane = add_controller_lane(instrument, 1);
    Page_outro_length_set(page, 384);
    Page_intro_length_set(second, 96);
    add_note(3000, 64);
    add_note(3100, 60);
    add_change(lane, 3100, 1);
    Page_tempo_changes_create_construct(page, 3100, 90);
    add_note(-72, 65, 48, 100, instrument, second);
    add_note(28, 62, 48, 100, instrument, second);
    add_change(lane, 28, 2, second);
    Page_tempo_changes_create_construct(second, 28, 150);

    join_with_next_page(entry);
    const Page& joined = *find_page(newest_page());
    std::vector<std::pair<int64_t, int64_t>> notes;
    for (const Note& note : row(joined.id).notes) {
        notes.emplace_back(note.song_pos, note.pitch);
    }
    EXPECT_THAT(notes, ElementsAre(std::pair(3000, 65), std::pair(3000, 64), std::pair(3100, 62),
                                   std::pair(3100, 60)));
    std::vector<int64_t> values;
    for (const ControlChange& change : find_control_change_graph_contents(lane, joined.id)->changes) {
        values.push_back(change.value);
    }
    EXPECT_THAT(values, ElementsAre(2, 1));
    std::vector<float> tempi;
    for (const TempoChange& change : joined.tempo_changes) {
        tempi.push_back(change.bpm);
    }
    // No 120 appears at the seam: the first page's 90 only starts at 3100, behind 3072, so the
    // song's tempo holds there anyway.
    EXPECT_THAT(positions(joined.tempo_changes), ElementsAre(3100, 3100));
    EXPECT_THAT(tempi, ElementsAre(150, 90));
}

// The only entry has no neighbour on either side, and missing is no entry at all. Both give 0.
TEST_F(Pages, AnEntryWithoutThatNeighbourIsNotJoined) {
    expect_no_change([&] {
        for (const EntityId id : {entry, missing}) {
            EXPECT_EQ(join_with_previous_page(id), 0u);
            EXPECT_EQ(join_with_next_page(id), 0u);
        }
    });
}

// The next bar line after 1000 is 1536. The first page plays on up to it, and the new page has its
// tick 0 there, with 1536 - 1000 = 536 ticks of intro. What moves is shifted by 1536, so 1000
// becomes -536 and 2000 becomes 464. A note exactly on the split moves, 999 stays. The outro goes
// along, as it belongs behind the last part.
TEST_F(Pages, SplittingInsideABarFillsTheNewIntro) {
    const EntityId last = append_page(768);
    const EntityId lane = add_controller_lane(instrument, 1);
    Page_outro_length_set(page, 192);
    const EntityId staying = add_selected_note(999);
    InstrumentContents_selected_notes_velocity_edit_append(instrument, page, add_selected_note(1000));
    add_note(1536);
    add_change(lane, 2000, 5);
    Page_selected_pitch_guide_changes_append(page, Page_pitch_guide_changes_create_construct(page, 1600, 1));

    as_one_step([&] { split_page(page, 1000); });
    const EntityId rest = newest_page();
    EXPECT_THAT(play_order(), ElementsAre(page, rest, last));
    EXPECT_THAT(extent(page), ElementsAre(0, 1536, 0));
    EXPECT_THAT(extent(rest), ElementsAre(536, 1536, 192));
    EXPECT_THAT(positions(row(page).notes), ElementsAre(999));
    EXPECT_THAT(positions(row(rest).notes), ElementsAre(-536, 0));
    EXPECT_THAT(positions(find_control_change_graph_contents(lane, rest)->changes), ElementsAre(464));
    EXPECT_THAT(positions(find_page(rest)->pitch_guide_changes), ElementsAre(64));
    // What moved must leave the old page's selections, or they would hold ids that are no longer
    // on it.
    EXPECT_THAT(row(page).selected_notes, ElementsAre(staying));
    EXPECT_TRUE(row(page).selected_notes_velocity_edit.empty());
    EXPECT_TRUE(find_page(page)->selected_pitch_guide_changes.empty());
}

/// When each note of the first instrument starts as the arrangement plays, in microseconds: a page's tick 0
/// falls on the end of the page before it.
std::vector<int64_t> arranged_note_usecs(EntityId instrument) {
    // Adds up the durations of the pages and places each note from its page's tick 0, so a note in
    // an intro comes out before its page's start. Times are listed page by page, not sorted, and
    // the instrument needs a row on each arranged page.
    std::vector<int64_t> usecs;
    int64_t page_start = 0;
    for (const PageArrangeEntry& entry : model_state().page_arrangement) {
        const int64_t origin = ticks_to_usec(entry.page, 0);
        for (const Note& note : find_instrument_contents(instrument, entry.page)->notes) {
            usecs.push_back(page_start + ticks_to_usec(entry.page, note.song_pos) - origin);
        }
        page_start += ticks_to_usec(entry.page, Page_length_get(entry.page)) - origin;
    }
    return usecs;
}

/// The most that a note starts away from where it did, in microseconds; each page's start is rounded to one.
int64_t largest_shift(const std::vector<int64_t>& usecs, const std::vector<int64_t>& before) {
    // Notes are paired by index, which means nothing if one was lost or added. The highest value
    // then fails the limit of 1 that the tests set.
    if (usecs.size() != before.size()) {
        return highest_int64;
    }
    int64_t largest = 0;
    for (size_t i = 0; i < usecs.size(); ++i) {
        largest = std::max(largest, std::abs(usecs[i] - before[i]));
    }
    return largest;
}

// The bars of 3/4 are 576 long, so bar lines lie at 768, 1344, 1920 and 2496. All three markers
// stand before either split, so the new page needs its own at the start, or it would fall back to
// the song's values.
TEST_F(Pages, ASplitKeepsTheTempoMetreAndGuideAndAMergeGivesTheMusicBack) {
    Page_time_signature_changes_create_construct(page, 768, 3, 4); // from bar 2
    Page_tempo_changes_create_construct(page, 1344, 90.0f);        // from bar 3
    Page_pitch_guide_changes_create_construct(page, 100, 5);
    for (const int64_t song_pos : {0, 800, 1400, 1920, 2000, 2500, 3000}) {
        add_note(song_pos);
    }
    const std::vector<int64_t> before = arranged_note_usecs(instrument);
    const std::string unsplit = snapshot(SnapshotOf::Undoable);

    // At bar 4, and inside it: the new page then starts at bar 5, and has the rest of bar 4 as its intro.
    for (const int64_t split : {1920, 2000}) {
        SCOPED_TRACE(split);
        as_one_step([&] { split_page(page, split); });
        const Page& rest = *find_page(newest_page());
        ASSERT_EQ(rest.tempo_changes.size(), 1u);
        EXPECT_EQ(rest.tempo_changes[0].bpm, 90.0f);
        EXPECT_EQ(bar_beat_at(0, rest.id).num, 3);
        ASSERT_EQ(rest.pitch_guide_changes.size(), 1u);
        EXPECT_EQ(rest.pitch_guide_changes[0].pitch_guide, 5);
        EXPECT_LE(largest_shift(arranged_note_usecs(instrument), before), 1);

        as_one_step([] { join_with_previous_page(page_arrangement_at(1)); });
        const Page& joined = *find_page(newest_page());
        EXPECT_LE(largest_shift(arranged_note_usecs(instrument), before), 1);
        EXPECT_THAT(positions(row(joined.id).notes), ElementsAre(0, 800, 1400, 1920, 2000, 2500, 3000));
        // The song's 120 holds only before 1344, so the merge must not put it back at the seam.
        for (const TempoChange& change : joined.tempo_changes) {
            EXPECT_EQ(change.bpm, 90.0f);
        }
        for (const TimeSignatureChange& change : joined.time_signature_changes) {
            EXPECT_EQ(change.num, 3);
        }
        // The first takes back the join and the second the split, so both splits start from the
        // same song.
        undo();
        undo();
        EXPECT_EQ(snapshot(SnapshotOf::Undoable), unsplit);
    }
}

/// The first page still plays from the split to the bar line, where the new page's tick 0 falls.
TEST_F(Pages, ASplitInsideABarKeepsTheTimeOfTheTempoChangesBeforeTheNextBarLine) {
    // From 2100 to the bar line at 2304 are 204 ticks, or 1.0625 beats, which last 1.0625 seconds
    // at 60 but 0.53125 at 120. If the first page lost this change, the notes at 2200 and 2400
    // would come 0.53125 seconds early.
    Page_tempo_changes_create_construct(page, 2100, 60.0f);
    for (const int64_t song_pos : {1900, 2200, 2400}) {
        add_note(song_pos);
    }
    const std::vector<int64_t> before = arranged_note_usecs(instrument);

    // The new page needs the tempo in its intro as well, where 2200 lies at 2200 - 2304 = -104 and
    // is timed back from tick 0.
    split_page(page, 2000);
    EXPECT_LE(largest_shift(arranged_note_usecs(instrument), before), 1);
    join_with_previous_page(page_arrangement_at(1));
    EXPECT_LE(largest_shift(arranged_note_usecs(instrument), before), 1);
}

/// Neither what the split adds to carry what held across it, nor the song's own values that the merge puts
/// back at the seam, may stay behind as markers that repeat what holds; the user's own repeats stay.
TEST_F(Pages, ASplitAndAMergeGiveBackTheVeryTagRows) {
    // In 3/4 from bar 2, so with bar lines at 1920 and 2496.
    Page_time_signature_changes_create_construct(page, 768, 3, 4);
    Page_time_signature_changes_create_construct(page, 2496, 3, 4); // the user's own repeat
    Page_tempo_changes_create_construct(page, 300, 75);
    // The loop below sets this one to 120 in its second round. A marker of the user's then has the
    // very value that a merge may put back at a seam.
    const EntityId before_split = Page_tempo_changes_create_construct(page, 1000, 90);
    Page_tempo_changes_create_construct(page, 2100, 60); // between the split and the next bar line
    Page_tempo_changes_create_construct(page, 2200, 60); // the user's own repeat
    Page_pitch_guide_changes_create_construct(page, 100, 5);
    // It lies exactly on the second split, where the user's own marker is hardest to tell from a
    // value carried across.
    Page_pitch_guide_changes_create_construct(page, 2000, 5); // the user's own repeat
    for (const int64_t song_pos : {0, 1900, 2050, 2150, 2600}) {
        add_note(song_pos);
    }

    // At a bar line and inside a bar, after a tempo of its own and after the song's.
    for (const float tempo_before_split : {90.0f, 120.0f}) {
        // Each inner round undoes just its own split and join, so this tempo stays set for both
        // splits.
        TempoChange_bpm_set(before_split, tempo_before_split);
        const std::vector<int64_t> before = arranged_note_usecs(instrument);
        const std::vector<std::string> rows = tag_rows(page);
        for (const int64_t split : {1920, 2000}) {
            SCOPED_TRACE(testing::Message() << "split at " << split << " after " << tempo_before_split);
            split_page(page, split);
            undo();
            redo(); // which gives back the very changes, with their ids
            join_with_previous_page(page_arrangement_at(1));
            EXPECT_EQ(tag_rows(newest_page()), rows);
            EXPECT_LE(largest_shift(arranged_note_usecs(instrument), before), 1);
            // These take back the join and then the split, so page, which the join replaced, is
            // there again for the next round.
            undo();
            undo();
        }
    }
}

// The page ends at 1200, before the next bar line at 1536, so no bar is left for the new page: the
// 200 ticks from 1000 on become its intro and its length is 0. The old page keeps its 1200, and
// the new one is archived like it and gets no entry.
TEST_F(Pages, SplittingAnArchivedPageInItsLastBarGivesAnArchivedIntro) {
    Page_archived_set_wrapped(page, true);
    Page_length_set(page, 1200);
    split_page(page, 1000);
    EXPECT_THAT(extent(page), ElementsAre(0, 1200, 0));
    EXPECT_THAT(extent(newest_page()), ElementsAre(200, 0, 0));
    EXPECT_TRUE(Page_archived_get(newest_page()));
    EXPECT_THAT(play_order(), IsEmpty());
}

// The page plays both before and after the other one. Archiving drops both entries, and the view
// holds on to it as an archived page, with 0 for the entry. Coming back gives it one entry at the
// end, not its former two, and the view goes there.
TEST_F(Pages, ArchivingTakesEveryEntryAndKeepsThePageInView) {
    const EntityId other = append_page(768);
    page_arrangement_create(page);
    Page_archived_set_wrapped(page, true);
    EXPECT_THAT(play_order(), ElementsAre(other));
    EXPECT_EQ(viewing_archived_page_get(), page);
    EXPECT_EQ(viewing_page_entry_get(), 0u);

    Page_archived_set_wrapped(page, false);
    EXPECT_THAT(play_order(), ElementsAre(other, page));
    EXPECT_EQ(viewing_archived_page_get(), 0u);
    EXPECT_EQ(viewing_page_entry_get(), page_arrangement_at(1));
}

// Setting the entry that is already in view must leave the selection alone. After the change, the
// row to look at is that of the page left behind, not of the one now edited.
TEST_F(Pages, OnlyViewingAnotherEntryClearsTheSelection) {
    const EntityId other = append_page(768);
    add_selected_note(0);
    viewing_page_entry_set_wrapped(entry);
    EXPECT_TRUE(editing_page_has_selection());
    viewing_page_entry_set_wrapped(page_arrangement_at(1));
    EXPECT_EQ(editing_page_get(), other);
    EXPECT_TRUE(row(page).selected_notes.empty());
}

} // namespace
} // namespace wh::test
