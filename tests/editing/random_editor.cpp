/*
 * Builds a weighted list of random song edits once, in the constructor, and runs one of them per
 * step. The lambdas in the list pick their targets and values when they run, so they act on the
 * song as it then stands. Picks and values come from the one seeded generator, so adding, removing
 * or reordering an operation changes what a given seed plays. The two checks at the end are apart
 * from the editor and compare the song's stage groups with values worked out afresh.
 */
#include "random_editor.hpp"

#include <gtest/gtest.h>

namespace wh::test {
namespace {

const ModelState& song() {
    return model_state();
}

// Duplicating and joining double a page's events, so the song is kept from growing without bound.
constexpr size_t most_pages = 6;
// The limit is tested before an edit, not after: a track with 199 events still passes, and a
// doubling may then leave it with about 398.
constexpr size_t most_events_in_a_track = 200;

// True only while there are at most five pages and no track of any page has reached the event
// limit. One full track anywhere stops growth on every page.
bool song_has_room() {
    bool room = song().pages.size() < most_pages;
    for (const Page& page : song().pages) {
        // The lambda can't end the walk early, so it keeps an earlier false by testing `room`
        // first.
        for_each_track(page.id,
                       [&](auto track) { room = room && track.events().size() < most_events_in_a_track; });
    }
    return room;
}

// The unnamed track argument serves only to choose the overload by event type, so `draw` can make
// an event for whichever track it is handed.
Note sample(EventTrack<Note>, int64_t value) {
    return {.pitch = value, .length = value, .velocity = value};
}
ControlChange sample(EventTrack<ControlChange>, int64_t value) {
    return {.value = value};
}
// The page's changes take no random value: each new one starts from what the traits give as
// global, and the number drawn for it goes unused.
template <PageChange Change>
Change sample(EventTrack<Change>, int64_t) {
    return EventTraits<Change>::global();
}

} // namespace

RandomEditor::RandomEditor(uint32_t seed) : random_(seed) {
    add_event_operations();
    add_instrument_operations();
    add_page_operations();
    add_setting_operations();
}

// The name pointer comes from a string literal in the list, so it stays valid after the step.
const char* RandomEditor::step() {
    const Operation& operation = one_of(operations_);
    operation.run();
    return operation.name;
}

// Draws once for each track, so one call may act on several tracks or on none. With odds of 2,
// each track has an even chance.
void RandomEditor::on_some_tracks(int64_t odds, auto act) {
    for_each_track(song().editing_page, [&](auto track) {
        if (between(1, odds) == 1) {
            act(track);
        }
    });
}

// `draw` creates an event and selects it at once, which gives copy, cut, delete and transpose
// something to work on.
void RandomEditor::add_event_operations() {
    const auto draw = [this] {
        on_some_tracks(
            2, [&](auto track) { track.select(track.create(sample(track, between(1, 127)), position())); });
    };
    // Skips a track without events, as id_in gives 0 for it. The event is picked separately in
    // each track.
    const auto on_some_event = [this](auto act) {
        on_some_tracks(2, [&](auto track) {
            if (const EntityId event = id_in(track.events())) {
                act(track, event);
            }
        });
    };
    // Entered six times to be picked six times as often as any other operation. With 40 entries in
    // the full list, that is 6 in 40 steps, or 15%.
    operations_.insert(operations_.end(), 6, {"draw", draw});
    operations_.insert(
        operations_.end(),
        {
            {"select", [=] { on_some_event([](auto track, EntityId event) { track.select(event); }); }},
            {"erase",
             [=] { on_some_event([](auto track, EntityId event) { track.destroy_and_deselect(event); }); }},
            {"drag",
             [=, this] {
                 // Lives until the lambda ends, so the moves in all the tracks fall within one
                 // undo group.
                 const LongUndoGroup gesture;
                 // Only the type of the track is needed, to reach the setter of its event type.
                 // Each event gets its own new position, so the dragged events don't keep their
                 // distances.
                 on_some_event([&]<class Track>(Track, EntityId event) {
                     Track::Traits::set_song_pos(event, position());
                 });
             }},
            {"record",
             [this] {
                 // Set afresh for each recording, so that both ways of committing come up.
                 Player_quantize_set(coin());
                 for_each_instrument_row(song().editing_page, [&](InstrumentContents& row) {
                     instrument_contents_create_recording_note(row, position(), 60, between(1, 200), 90);
                 });
                 // Comes after the loop, so that the notes of all the rows are committed together.
                 commit_recording_notes();
             }},
            {"copy", copy},
            {"cut", cut},
            {"paste", [this] { paste(position(), coin() ? id_in(song().stage_groups) : 0); }},
            {"delete", delete_selection},
            {"clear selection", clear_selection},
            {"quantize", quantize_selected_notes},
            {"transpose", [this] { transpose_selected_notes(between(-12, 12)); }},
        });
}

// The pickers may return 0 when their list is empty, and most operations here pass that on as it
// is.
void RandomEditor::add_instrument_operations() {
    const auto any = [this] { return id_in(song().instruments); };
    const auto any_group = [this] { return id_in(song().stage_groups); };
    operations_.insert(
        operations_.end(),
        {
            {"add instrument", [=, this] { add_instrument_to_group(any_group(), coin()); }},
            {"destroy instrument",
             [=] {
                 // Keeps the last instrument, so that the other operations still have one to pick.
                 if (song().instruments.size() > 1) {
                     destroy_instrument(any());
                 }
             }},
            {"add lane", [=] { add_controller_lane(any(), 1); }},
            {"destroy lane",
             [=, this] {
                 // The instrument is looked up once and kept, because a second any() could pick
                 // another one and the lane has to come from this owner. A null owner or one
                 // without lanes is skipped.
                 const Instrument* owner = find_instrument(any());
                 if (owner && !owner->control_change_graphs.empty()) {
                     destroy_controller_lane(owner->id, id_in(owner->control_change_graphs));
                 }
             }},
            {"move to group",
             [=, this] {
                 stage_group_add_instrument(any(), any_group(), static_cast<int32_t>(between(0, 3)), coin());
             }},
            {"move to new group",
             [=, this] {
                 // Adding the group and moving the instrument into it are two edits; the group
                 // makes them a single undo step.
                 const ShortUndoGroup step;
                 // The upper bound is the size itself, not size - 1, so the new group can also go
                 // after the last. With two groups, the place is 0, 1 or 2.
                 const auto place = static_cast<size_t>(between(0, std::ssize(song().stage_groups)));
                 stage_group_add_instrument(any(), add_stage_group_at(place), 0, true);
             }},
            {"mute", [=, this] { Instrument_mute_set_wrapped(any(), coin()); }},
            {"solo", [=, this] { Instrument_solo_set_wrapped(any(), coin()); }},
            {"all selectable", [this] { all_selectable_set_wrapped(coin()); }},
        });
}

void RandomEditor::add_page_operations() {
    const auto any = [this] { return id_in(song().pages); };
    const auto any_entry = [this] { return id_in(song().page_arrangement); };
    // Wraps an edit that makes the song larger. The room is measured when the operation runs, not
    // when it is listed, and a full song turns the step into nothing.
    const auto if_room = [](auto grow) {
        return [=] {
            if (song_has_room()) {
                grow();
            }
        };
    };
    // Hands `act` a random entry of the arrangement and does nothing when there is none. Inside
    // if_room, no entry is drawn for a full song.
    const auto on_some_entry = [=](auto act) {
        return [=] {
            if (const EntityId entry = any_entry()) {
                act(entry);
            }
        };
    };
    operations_.insert(operations_.end(),
                       {
                           {"add page", if_room([] { page_arrangement_create(add_page()); })},
                           {"duplicate page", if_room([=] { duplicate_page(any()); })},
                           {"split page", if_room([this] { split_page(song().editing_page, position()); })},
                           {"join previous", if_room(on_some_entry(join_with_previous_page))},
                           {"join next", if_room(on_some_entry(join_with_next_page))},
                           {"view entry", on_some_entry(viewing_page_entry_set_wrapped)},
                           {"archive", [=] { Page_archived_set_wrapped(any(), true); }},
                           {"repeat page", [=] { Page_archived_set_wrapped(any(), false); }},
                           {"remove entry", on_some_entry([](EntityId entry) {
                                if (song().pages.size() > 1) {
                                    page_arrangement_remove_entry(entry);
                                }
                            })},
                           {"destroy page",
                            [=] {
                                // The last page stays, as many operations work on the editing
                                // page.
                                if (song().pages.size() > 1) {
                                    // Held in a variable so that the page archived is the page
                                    // destroyed; calling any() twice could name two.
                                    const EntityId page = any();
                                    Page_archived_set_wrapped(page, true);
                                    destroy_page(page);
                                }
                            }},
                       });
}

void RandomEditor::add_setting_operations() {
    operations_.insert(operations_.end(),
                       {
                           {"swing", [this] { Grid_swing_on_set_wrapped(coin()); }},
                           {"swing value", [this] { Grid_swing_for_denom_set_wrapped(coin() ? 8 : 16); }},
                           {"swing drag",
                            [this] {
                                // Covers both amounts and the commit, like one pull on a slider.
                                const LongUndoGroup gesture;
                                Grid_swing_amount_set_wrapped_needs_commit(
                                    static_cast<float>(between(0, 10)) / 10);
                                // Whatever amount was drawn before, from 0.0 to 1.0 in tenths, the
                                // drag ends at 0.1.
                                Grid_swing_amount_set_wrapped_needs_commit(0.1f);
                                commit();
                            }},
                           {"velocity tool", [] { mouse_tool_set_wrapped(WH_MouseToolType_EditVelocity); }},
                       });
}

// Checks each group against the one before it, so the position of the first is not checked. A
// group at 0 with keys 30 to 90 and two graph rows puts the next at 0 + 60 + 2 * 10 + 3 = 83.
void expect_stacked_groups() {
    const StageGroup* above = nullptr;
    for (const StageGroup& group : song().stage_groups) {
        if (above) {
            const int64_t keys = above->y_midi_note_end - above->y_midi_note_begin;
            EXPECT_EQ(group.y_pos, above->y_pos + keys + stage_group_graph_rows(*above) * 10 + 3);
        }
        above = &group;
    }
}

// Searches the groups in order for each instrument and expects the kept answer to be the first
// that lists it, or null if none does. Pointers are compared, so an equal copy of the group would
// fail.
void expect_kept_listings() {
    for (const Instrument& instrument : song().instruments) {
        const auto lists = [&](const StageGroup& group) {
            return std::ranges::count(group.instruments, instrument.id);
        };
        const auto first = std::ranges::find_if(song().stage_groups, lists);
        EXPECT_EQ(stage_group_listing(instrument.id), first != song().stage_groups.end() ? &*first : nullptr);
    }
}

} // namespace wh::test
