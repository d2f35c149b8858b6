// The edit log: the life cycle of the model, undo and redo, undo groups and the commit of dragged values.
// All of it belongs to the main thread.
#pragma once

#include "model/edit_record.hpp"
#include "model/model_list.hpp"
#include "model/rw_lock.hpp"

#include <deque>
#include <utility>

namespace wh {

struct EditContext {
    int64_t id_gen = 0;                ///< The counter behind `new_entity_id`; saved with the song.
    std::deque<EditRecord> undo_stack; ///< Oldest first. Grows without copying what it holds.
    int64_t undo_cursor = 0;           ///< The number of records in force. The rest can be redone.
    bool recording_suppressed = false; ///< While set, edits emit no signals and nothing is recorded.
    Relaxed<bool> has_unsaved_changes;
    RwLock gate;
};

EditContext& edit_context();

/// Starts over with an empty model and an empty history. Open undo groups are abandoned.
void init();

/// Frees the model and the history. Until the next `init`, every accessor is refused.
void deinit();

/// Whether `init` has run and `deinit` has not since. Any thread.
bool model_is_ready();

/// Appends an edit that has been applied, and drops the records that could have been redone. Edits that a
/// listener makes in answer to an undo or a redo are not recorded.
void record_edit(EditRecord edit);

/// One step is one edit or one whole group. Both do nothing while a group is open or a step is under way.
void undo();
void redo();

/// A short group brackets one operation and holds the writer side. A long one brackets a mouse gesture and
/// takes no lock. Groups nest, and an end closes the innermost one, whatever its kind. A group reaches the
/// history with its first edit, so one that stays empty leaves no trace and keeps what can be redone.
void short_undo_group_begin();
void short_undo_group_end();
void long_undo_group_begin();
void long_undo_group_end();
bool undo_group_is_open();

using ShortUndoGroup = Bracket<short_undo_group_begin, short_undo_group_end>;
using LongUndoGroup = Bracket<long_undo_group_begin, long_undo_group_end>;

/// Sets `recording_suppressed` for a scope, then puts back what it was.
class [[nodiscard]] SuppressRecording {
public:
    SuppressRecording() : was_suppressed_(std::exchange(edit_context().recording_suppressed, true)) {}
    ~SuppressRecording() { edit_context().recording_suppressed = was_suppressed_; }
    SuppressRecording(const SuppressRecording&) = delete;
    SuppressRecording& operator=(const SuppressRecording&) = delete;

private:
    bool was_suppressed_;
};

/// Ends a drag. Records, as one step, an edit from the start value to the present one for every field that a
/// `record` or `set_needs_commit` accessor has touched since the last commit.
void commit();

/// Clears the unsaved flag and tells scripts and the window.
void mark_saved();
bool has_unsaved_changes();

int32_t debug_edits_count();
int32_t debug_undo_stack_cursor();

/// The name of the tag at that row of the undo stack. A row outside it is reported and gives "ERROR".
const char* wh_debug_stored_edit_at(int32_t row);

} // namespace wh
