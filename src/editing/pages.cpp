#include "editing/pages.hpp"

#include "editing/arithmetic.hpp"
#include "editing/event_track.hpp"
#include "editing/musical_time.hpp"
#include "model/id_hash.hpp"

#include <algorithm>
#include <limits>
#include <set>
#include <vector>

namespace wh {
namespace {

constexpr int64_t new_page_beats = 16;

using RowEdit = void (*)(EntityId source, EntityId page);

void edit_rows_of(EntityId page, RowEdit edit_instrument_row, RowEdit edit_lane_row) {
    for (const Instrument& instrument : model_state().instruments) {
        edit_instrument_row(instrument.id, page);
        for (const ControlChangeGraph& lane : instrument.control_change_graphs) {
            edit_lane_row(lane.id, page);
        }
    }
}

void furnish_new_page(EntityId page) {
    create_page_contents(page);
    Page_name_set(page, new_page_name());
}

/// A copy, because in a damaged song two pages may share an id, and so be source and target at once.
template <class Event>
std::vector<Event> events_of(EventTrack<Event> track, int64_t from = lowest_int64) {
    const ModelList<Event>& events = track.events();
    return {events.begin() + first_at_or_after(events, from), events.end()};
}

/// A copy, as `events_of`.
template <class Event>
std::vector<Event> events_before(EventTrack<Event> track, int64_t until) {
    const ModelList<Event>& events = track.events();
    return {events.begin(), events.begin() + first_at_or_after(events, until)};
}

/// Of two changes at one position the later one counts, so a copy has to keep their order. A new event goes
/// before its equals: hence each such run is visited backwards, while the runs go forwards.
template <class Event>
void for_each_in_copy_order(const std::vector<Event>& events, auto visit) {
    for (auto run = events.begin(); run != events.end();) {
        const auto is_later = [&](const Event& event) { return event.song_pos != run->song_pos; };
        const auto run_end = std::find_if(run, events.end(), is_later);
        std::for_each(std::reverse_iterator(run_end), std::reverse_iterator(run), visit);
        run = run_end;
    }
}

template <class Event>
void copy_events(const std::vector<Event>& events, EventTrack<Event> target, int64_t shift) {
    for_each_in_copy_order(
        events, [&](const Event& event) { target.create(event, saturating_add(event.song_pos, shift)); });
}

void set_payload(EntityId id, const Note& like) {
    Note_pitch_set(id, like.pitch);
    Note_length_set(id, like.length);
    Note_velocity_set(id, like.velocity);
}

void set_payload(EntityId id, const ControlChange& like) {
    ControlChange_value_set(id, like.value);
}

void set_payload(EntityId id, const TempoChange& like) {
    TempoChange_bpm_set(id, like.bpm);
}

void set_payload(EntityId id, const TimeSignatureChange& like) {
    TimeSignatureChange_num_set(id, like.num);
    TimeSignatureChange_denom_set(id, like.denom);
}

/// Each copy is inserted blank and then filled in, so scripts get a signal for every field that it is given.
template <class Event>
void duplicate_track(EventTrack<Event> source, EventTrack<Event> target) {
    for_each_in_copy_order(events_of(source), [&](const Event& event) {
        const EntityId id = target.create(Event{}, 0);
        EventTraits<Event>::set_song_pos(id, event.song_pos);
        set_payload(id, event);
    });
}

void duplicate_track(EventTrack<PitchGuideChange> source, EventTrack<PitchGuideChange> target) {
    copy_events(events_of(source), target, 0);
}

/// Where a change goes that is to hold from a page's start: where its intro starts, or, for a time
/// signature, which takes effect at a bar line, at the page's tick 0, its first bar line.
template <PageChange Change>
int64_t start_of_page_for(int64_t intro_length) {
    return std::same_as<Change, TimeSignatureChange> ? 0 : saturating_sub(0, intro_length);
}

template <PageChange Change>
bool same_value(const Change& one, const Change& other) {
    return EventTraits<Change>::payload(one) == EventTraits<Change>::payload(other);
}

/// The tempo, time-signature and pitch-guide changes of the user's own that a split moved to its new page's
/// very start, where they repeat what held. Ids are not given twice within a song, so those of an undone
/// split serve its redo; a new song forgets them. Main thread.
IdHashSet& repeats_moved_to_a_start() {
    static IdHashSet ids;
    return ids;
}

/// What the changes leave in force just before `song_pos`: the song's own value before the first of them.
template <PageChange Change>
Change in_force_before(const ModelList<Change>& changes, int64_t song_pos) {
    const size_t count = first_at_or_after(changes, song_pos);
    return count == 0 ? EventTraits<Change>::global() : changes[count - 1];
}

/// Whether the global value has to be put back at the seam, for the second page to start as it did alone.
template <PageChange Change>
bool needs_seam(EventTrack<Change> first, EventTrack<Change> second, int64_t seam) {
    const bool second_sets_its_own = !second.events().empty() && second.events().front().song_pos <= 0;
    return !second_sets_its_own &&
           !same_value(in_force_before(first.events(), seam), EventTraits<Change>::global());
}

/// The second page's changes that the joined page needs. Left out are those it would only repeat: a change
/// that the first page has at the same place with the same value, such as the copy that a split leaves on
/// its first page of each tempo change in the new page's intro, and a change at the second page's very start
/// that repeats what the first page leaves in force there, such as the one that a split gives its new page
/// to carry what held. Each of the first page's changes stands for one of the second page's, so that a
/// change made twice at one place stays twice.
template <PageChange Change>
std::vector<Change> changes_to_join(EventTrack<Change> first, EventTrack<Change> second, int64_t seam) {
    const ModelList<Change>& firsts = first.events();
    std::vector<bool> matched(firsts.size());
    const auto first_has_its_twin = [&](const Change& change) {
        const int64_t at = saturating_add(change.song_pos, seam);
        for (size_t i = first_at_or_after(firsts, at); i < firsts.size() && firsts[i].song_pos == at; ++i) {
            if (!matched[i] && same_value(firsts[i], change)) {
                matched[i] = true;
                return true;
            }
        }
        return false;
    };
    const ModelList<Change>& seconds = second.events();
    const int64_t start = start_of_page_for<Change>(second.owner().intro_length);
    std::vector<Change> needed;
    for (size_t i = 0; i < seconds.size(); ++i) {
        const Change& change = seconds[i];
        const bool carries_what_held =
            i == 0 && change.song_pos == start && !repeats_moved_to_a_start().contains(change.id) &&
            same_value(change, in_force_before(firsts, saturating_add(start, seam)));
        if (!first_has_its_twin(change) && !carries_what_held) {
            needed.push_back(change);
        }
    }
    return needed;
}

/// The first page's events are copied before the second page's, so where the first page's outro and the
/// second page's events share a position, the second page's come first, as each new event goes before its
/// equals. Both pages are read before anything is written, as `events_of` says why.
template <class Event>
void join_tracks(EventTrack<Event> first, EntityId second_page, EventTrack<Event> target, int64_t seam) {
    const auto second = first.on_page(second_page);
    std::vector<Event> from_second;
    bool seam_needed = false;
    if constexpr (PageChange<Event>) {
        if (second) {
            from_second = changes_to_join(first, *second, seam);
            seam_needed = needs_seam(first, *second, seam);
        }
    } else if (second) {
        from_second = events_of(*second);
    }
    copy_events(events_of(first), target, 0);
    if constexpr (PageChange<Event>) {
        if (seam_needed) {
            target.create(EventTraits<Event>::global(), seam);
        }
    }
    copy_events(from_second, target, seam);
}

/// Joins the entry at `index` and the one after it; `chosen` is either of them.
EntityId join_entries(size_t index, EntityId chosen) {
    const PageArrangeEntry first = model_state().page_arrangement[index];
    const PageArrangeEntry second = model_state().page_arrangement[index + 1];
    if (!find_page(first.page) || !find_page(second.page)) {
        return 0;
    }
    const ShortUndoGroup step;
    const EntityId page = add_page();
    const EntityId joined = page_arrangement_create(page);
    join_pages(first.page, second.page, page);
    page_arrangement_remove_entry(chosen);
    page_arrangement_remove_entry(chosen == first.id ? second.id : first.id);
    if (const size_t place = page_arrangement_index_of(joined); place != index) {
        page_arrangement_move(place, index);
    }
    return joined;
}

int64_t bar_line_at_or_after(int64_t song_pos, EntityId page) {
    const BarBeat bar = bar_beat_at(song_pos, page);
    return song_pos == bar.bar_start ? song_pos
                                     : saturating_add(bar.bar_start, bar.num * usable_ticks_per_beat());
}

void place_after_viewed_entry(EntityId page) {
    const EntityId viewed = model_state().viewing_page_entry;
    if (viewed == 0) {
        Page_archived_set_unwrapped(page, true);
        return;
    }
    page_arrangement_create_at(page,
                               std::min(page_arrangement_index_of(viewed) + 1, page_arrangement_count()));
}

void deselect_among(const IdHashSet& ids, const IdList& selection, auto remove_at) {
    for (size_t index = selection.size(); index-- > 0;) {
        if (index < selection.size() && ids.contains(selection[index])) {
            remove_at(index);
        }
    }
}

template <class Event>
void move_tail(EventTrack<Event> source, int64_t from, EventTrack<Event> target, int64_t shift) {
    const std::vector<Event> tail = events_of(source, from);
    IdHashSet moved;
    // Last to first, which keeps the order of events at one position.
    for (auto event = tail.rbegin(); event != tail.rend(); ++event) {
        source.destroy(event->id);
        target.create(*event, saturating_add(event->song_pos, shift));
        moved.insert(event->id);
    }
    deselect_among(moved, source.selected(), [&](size_t index) { source.deselect_at(index); });
    if constexpr (std::same_as<Event, Note>) {
        const InstrumentContents& row = source.owner();
        deselect_among(moved, row.selected_notes_velocity_edit, [&](size_t index) {
            InstrumentContents_selected_notes_velocity_edit_remove_at(row.instrument_id, row.page_id, index);
        });
    }
}

/// Gives the new page of a split what held where it was cut off: the last change that stayed behind, at the
/// new page's start, which for all but the time signature is the split position. Not where a change that
/// moved along takes over there, nor where the song starts with that value anyway. A merge leaves it out
/// again, but keeps a change of the user's own that moved there and repeats what held, which looks the same.
template <PageChange Change>
void carry_across_split(EventTrack<Change> kept, EventTrack<Change> moved, int64_t intro_length) {
    const int64_t from = start_of_page_for<Change>(intro_length);
    // What stayed behind lies before the split.
    const Change held = in_force_before(kept.events(), std::numeric_limits<int64_t>::max());
    const ModelList<Change>& arrived = moved.events();
    if (arrived.empty() || arrived.front().song_pos > from) {
        if (!same_value(held, EventTraits<Change>::global())) {
            moved.create(held, from);
        }
    } else if (arrived.front().song_pos == from && same_value(arrived.front(), held)) {
        repeats_moved_to_a_start().insert(arrived.front().id);
    }
}

/// Visits each track of `page` together with its counterpart on `other_page`.
void for_each_track_pair(EntityId page, EntityId other_page, auto visit) {
    for_each_track(page, [&](auto track) {
        if (const auto other = track.on_page(other_page)) {
            visit(track, *other);
        }
    });
}

} // namespace

EntityId add_page() {
    const ShortUndoGroup step;
    const EntityId page = pages_create();
    furnish_new_page(page);
    Page_length_set(page, page_ticks(saturating_mul(usable_ticks_per_beat(), new_page_beats)));
    return page;
}

void forget_the_splits() {
    repeats_moved_to_a_start().clear();
}

void create_page_contents(EntityId page) {
    edit_rows_of(page, instrument_contents_create, control_change_graph_contents_create);
}

std::string new_page_name() {
    // Ordered: the names come from the song file, which could choose ones that share a hash.
    std::set<std::string_view> taken;
    for (const Page& page : model_state().pages) {
        if (page.name) {
            taken.insert(*page.name);
        }
    }
    for (size_t number = 1;; ++number) {
        if (std::string name = "Page " + std::to_string(number); !taken.contains(name)) {
            return name;
        }
    }
}

EntityId duplicate_page(EntityId page) {
    const Page* source = find_page(page);
    if (!source) {
        return 0;
    }
    const ShortUndoGroup step;
    const EntityId duplicate =
        pages_create_construct(source->length, source->intro_length, source->outro_length, source->archived);
    furnish_new_page(duplicate);
    for_each_track_pair(page, duplicate, [](auto from, auto to) { duplicate_track(from, to); });
    return duplicate;
}

void page_arrangement_remove_entry(EntityId entry) {
    const PageArrangeEntry* found = find_page_arrange_entry(entry);
    if (!found) {
        return;
    }
    const EntityId page = found->page;
    const ShortUndoGroup step;
    page_arrangement_destroy(entry);
    if (std::ranges::count(model_state().page_arrangement, page, &PageArrangeEntry::page) == 0) {
        destroy_page(page);
    }
}

void destroy_page(EntityId page) {
    pages_destroy(page);
    contents_rows_destroy_of_page(page);
    if (model_state().editing_page == page) {
        Player_inner_loop_start_ticks_set(0);
        Player_inner_loop_end_ticks_set(0);
        editing_page_set_unwrapped(0);
    }
}

void join_pages(EntityId first, EntityId second, EntityId target) {
    const int64_t seam = Page_length_get(first);
    Page_length_set(target, page_ticks(saturating_add(seam, Page_length_get(second))));
    Page_intro_length_set(target, Page_intro_length_get(first));
    Page_outro_length_set(target, Page_outro_length_get(second));
    for_each_track_pair(target, first, [&](auto to, auto from) { join_tracks(from, second, to, seam); });
}

EntityId join_with_previous_page(EntityId entry) {
    const size_t index = page_arrangement_index_of(entry);
    return index > 0 && index < page_arrangement_count() ? join_entries(index - 1, entry) : 0;
}

EntityId join_with_next_page(EntityId entry) {
    const size_t index = page_arrangement_index_of(entry);
    return index + 1 < page_arrangement_count() ? join_entries(index, entry) : 0;
}

void split_page(EntityId page, int64_t song_pos) {
    const Page* found = find_page(page);
    if (!found) {
        return;
    }
    const int64_t length = found->length;
    const int64_t outro_length = found->outro_length;
    // The next page's tick 0 plays where this page ends, so both are put at the seam: the bar line after the
    // split, unless the page ends before it. What lies between the split and the seam becomes the new page's
    // intro, and sounds where it did.
    const int64_t seam =
        std::max({std::min(bar_line_at_or_after(song_pos, page), length), song_pos, int64_t{0}});

    const ShortUndoGroup step;
    const EntityId rest = add_page();
    place_after_viewed_entry(rest);
    Page_length_set(page, page_ticks(seam));
    Page_outro_length_set(page, 0);
    Page_length_set(rest, page_ticks(std::max<int64_t>(saturating_sub(length, seam), 0)));
    Page_intro_length_set(rest, page_ticks(saturating_sub(seam, song_pos)));
    Page_outro_length_set(rest, outro_length);
    const int64_t shift = saturating_sub(0, seam);
    for_each_track_pair(page, rest, [&](auto from, auto to) {
        using Event = typename decltype(from)::Event;
        move_tail(from, song_pos, to, shift);
        if constexpr (PageChange<Event>) {
            const std::vector<Event> before_seam = events_before(to, 0);
            carry_across_split(from, to, saturating_sub(seam, song_pos));
            if constexpr (std::same_as<Event, TempoChange>) {
                // This page still plays up to the seam, where the new page's tick 0 falls: the time between
                // the split and the seam has to pass here as it did, not at the tempo of the split.
                copy_events(before_seam, from, seam);
            }
        }
    });
}

} // namespace wh
