// Gives a song that was filled straight from a file what the rest of the program relies on.
// Main thread only, under the caller's WriteLock and with recording suppressed.
#pragma once

#include "model/model.hpp"

#include <algorithm>
#include <cstdint>

namespace wh {

/// A file's ids and id counter are kept up to this. Ids are cut to 32 bits, so a higher counter would leave
/// too little room before they wrap round.
constexpr int64_t highest_stored_id = 0x7F00'0000;

constexpr bool is_storable_id(EntityId id) {
    return id > 0 && id <= highest_stored_id;
}

/// Afterwards ids are unique and not above the counter, every reference leads to a record, every instrument
/// and lane has one row on each page, events are sorted, every instrument is in one group, and a page is on
/// view. A song that was sound is not changed. The song must have a page.
void repair_song();

/// The part of that which an instrument added from outside needs: its rows, and a place in the first group.
void adopt_new_instruments();

/// Keeps the order of events at the same position.
template <class Event>
void sort_by_position(ModelList<Event>& events) {
    const auto is_earlier = [](const Event& a, const Event& b) { return a.song_pos < b.song_pos; };
    if (!std::is_sorted(events.begin(), events.end(), is_earlier)) {
        std::stable_sort(events.begin(), events.end(), is_earlier);
    }
}

/// The order that inserting them one by one would give: of events at the same position, the last comes first.
/// Events that come in time order, as a file's track gives them, only have each tick's turned round.
template <class Event>
void sort_as_if_inserted(ModelList<Event>& events) {
    const auto is_earlier = [](const Event& a, const Event& b) { return a.song_pos < b.song_pos; };
    if (!std::is_sorted(events.begin(), events.end(), is_earlier)) {
        std::reverse(events.begin(), events.end());
        std::stable_sort(events.begin(), events.end(), is_earlier);
        return;
    }
    for (auto tick = events.begin(); tick != events.end();) {
        const auto next =
            std::find_if(tick, events.end(), [&](const Event& event) { return is_earlier(*tick, event); });
        std::reverse(tick, next);
        tick = next;
    }
}

/// Calls `visit` with the page's tempo, time-signature and pitch-guide changes, list by list.
void for_each_change_list(Page& page, auto visit) {
    visit(page.tempo_changes);
    visit(page.time_signature_changes);
    visit(page.pitch_guide_changes);
}

} // namespace wh
