// What the editing layer keeps of the stack of stage groups between edits, so that a question about it need
// not walk every group: which group lists each instrument, and whether the stack stands as a layout from its
// first group would leave it. Both are kept up to date by the edits that the model tells of, and are worked
// out afresh after any change of the song that was not told. Main thread.
#pragma once

#include "model/edit_record.hpp"
#include "model/model.hpp"

#include <cstdint>

namespace wh {

/// Told of every edit as soon as it is written, before any other listener. Connected as a model hook; where
/// it is not, nothing is kept, and each question is answered from the song itself.
void stage_stack_notice_edit(const EditRecord& edit);

/// The group that lists the instrument, the first in the stack if several do, or null.
StageGroup* stage_group_listing(EntityId instrument);

/// No group has moved and no group's height has changed since the last `stage_stack_mark_laid_out`.
bool stage_stack_is_laid_out();

/// After a layout of the whole stack that another would leave as it is.
void stage_stack_mark_laid_out();

/// How many edits that may move a group or change its height have been told so far.
uint64_t stage_stack_moves_told();

} // namespace wh
