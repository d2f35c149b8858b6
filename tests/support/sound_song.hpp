// Checks that the open song keeps the invariants that every layer relies on.
#pragma once

#include "support/contents_rows.hpp"
#include "support/song.hpp"

#include <gmock/gmock.h>

#include <set>

namespace wh::test {

// Compares the open song's tables with each other through expectations that don't stop the test,
// so one run can report several broken rules. The contents check passes one census over the
// tables, the copied selection and the tracks, which makes an id unique across all of them, not
// just within its own list. The group and view checks then follow ids from one table to another.
// They take no arguments and read the global model, so a song must be open.
class IdCensus {
public:
    template <class Record>
    void add(const ModelList<Record>& records) {
        for (const Record& record : records) {
            // A zero id fails before the insert; a repeated one fails because the set refuses it.
            EXPECT_TRUE(record.id != 0 && ids_.insert(record.id).second) << "id " << record.id;
            EXPECT_LE(static_cast<int64_t>(record.id), edit_context().id_gen);
        }
    }

private:
    std::set<EntityId> ids_;
};

/// A missing row shows as an error report, and a spare one in the counts.
inline void expect_sound_contents() {
    IdCensus census;
    census.add(model_state().instruments);
    census.add(model_state().stage_groups);
    census.add(model_state().pages);
    census.add(model_state().page_arrangement);
    // Copies share the census with the song's own events, so a copied note that kept its
    // original's id fails here or below.
    for (const NotesOfInstrument& copied : model_state().selection_copy.notes_of_instruments) {
        census.add(copied.notes);
    }
    census.add(model_state().selection_copy.tempo_changes);
    EXPECT_TRUE(std::ranges::is_sorted(positions(model_state().selection_copy.tempo_changes)));

    size_t lanes = 0;
    for (const Instrument& instrument : model_state().instruments) {
        census.add(instrument.control_change_graphs);
        lanes += instrument.control_change_graphs.size();
    }
    // With 2 instruments, 3 lanes in all and 4 pages, this wants 8 instrument rows and 12 lane
    // rows.
    EXPECT_EQ(model_state().instrument_contents.size(),
              model_state().instruments.size() * model_state().pages.size());
    EXPECT_EQ(model_state().control_change_graph_contents.size(), lanes * model_state().pages.size());
    EXPECT_TRUE(rows_are_found_by_their_keys());

    for (const Page& page : model_state().pages) {
        for_each_track(page.id, [&](auto track) {
            census.add(track.events());
            // Events at the same position pass, in whichever order they stand.
            EXPECT_TRUE(std::ranges::is_sorted(positions(track.events())));
            for (const EntityId selected : track.selected()) {
                EXPECT_NE(find_in(track.events(), selected), nullptr);
            }
        });
    }
}

/// Each group lies within the rows that a song file holds, so that saving and opening the song keeps it
/// there.
inline void expect_sound_groups() {
    // A multiset keeps repeats: for instruments 1 and 2, members 1, 1 pass the size check but fail
    // the counts, while 1, 2, 9 fail the size.
    std::multiset<EntityId> members;
    for (const StageGroup& group : model_state().stage_groups) {
        members.insert(group.instruments.begin(), group.instruments.end());
        EXPECT_THAT(group.instruments, testing::Contains(group.editing_instrument.get()));
        EXPECT_LE(std::abs(group.y_pos.get()), farthest_group_row) << "group " << group.id;
    }
    EXPECT_EQ(members.size(), model_state().instruments.size());
    for (const Instrument& instrument : model_state().instruments) {
        EXPECT_EQ(members.count(instrument.id), 1u);
    }
}

inline void expect_sound_view() {
    for (const PageArrangeEntry& entry : model_state().page_arrangement) {
        EXPECT_TRUE(pages_contains(entry.page));
    }
    const EntityId entry = model_state().viewing_page_entry;
    const EntityId archived = model_state().viewing_archived_page;
    // Exactly one of the two is set, and it decides the editing page below.
    EXPECT_NE(entry == 0, archived == 0);
    EXPECT_EQ(model_state().editing_page, entry != 0 ? PageArrangeEntry_page_get(entry) : archived);
    EXPECT_TRUE(pages_contains(model_state().editing_page));
}

inline void expect_sound_song() {
    expect_sound_contents();
    expect_sound_groups();
    expect_sound_view();
}

} // namespace wh::test
