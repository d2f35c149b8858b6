// Copy, cut and paste. The clipboard is no part of the undo history. Main thread only.
#pragma once

#include "model/model.hpp"

#include <cstdint>

namespace wh {

bool selection_copy_has_content();

/// Replaces the clipboard with the selection of the editing page.
void copy();

void cut();

/// Creates the clipboard's contents on the editing page and selects exactly them, as one undo step. `group`
/// is the stage group under the pointer, or 0.
void paste(int64_t song_pos, EntityId group);

/// What a paste at `song_pos` adds to every position, in ticks; 0 for an empty clipboard.
int64_t paste_offset(int64_t song_pos);

/// The instrument that a paste over `group` sends the notes to, or 0 if they return to their own.
EntityId paste_target_instrument(EntityId group);

} // namespace wh
