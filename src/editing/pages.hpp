// Pages and the arrangement. Every page has a row for each instrument and each controller lane; these
// operations create and destroy the rows with the page. Main thread only.
#pragma once

#include "model/limits.hpp"
#include "model/model.hpp"

#include <cstdint>
#include <string>

namespace wh {

/// A length in ticks brought within what a page holds, for a length worked out from others.
constexpr int64_t page_ticks(int64_t ticks) {
    return limits::of<&Page::length>.admit(ticks);
}

/// A named page of sixteen beats that no arrangement entry shows yet. One undo step.
EntityId add_page();

/// Opens no undo group.
void create_page_contents(EntityId page);

/// What splits noted of the song they split, which a new song must not inherit. Part of resetting the song.
void forget_the_splits();

/// The first of "Page 1", "Page 2", ... that no page bears.
std::string new_page_name();

/// A copy under a new name, without selections and in no entry; 0 if the page does not exist. One undo step.
EntityId duplicate_page(EntityId page);

/// Also destroys the entry's page if no other entry shows it. One undo step.
void page_arrangement_remove_entry(EntityId entry);

/// For a page that no entry shows. Opens no undo group.
void destroy_page(EntityId page);

/// Fills the empty page `target` with `first` followed by `second`. Opens no undo group.
void join_pages(EntityId first, EntityId second, EntityId target);

/// Replace the entry and its neighbour by one entry of a new, joined page, as one undo step. They return that
/// entry, or 0 if there is no neighbour, and leave viewing it to the caller.
EntityId join_with_previous_page(EntityId entry);
EntityId join_with_next_page(EntityId entry);

/// Moves everything from `song_pos` on to a new page, which starts with the tempo, time signature and pitch
/// guide that held there, and ends the page at the next bar line, or at its end if that comes first: the new
/// page's tick 0. What lies before it is the new page's intro, so every event sounds when it did. The new
/// page follows the viewed entry, or is archived if no entry is viewed. One undo step.
void split_page(EntityId page, int64_t song_pos);

} // namespace wh
