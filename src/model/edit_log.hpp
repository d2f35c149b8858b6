// How the applier, the history and the pending store call each other. Private to the model.
#pragma once

#include "model/edit_record.hpp"

#include <optional>

namespace wh {

/// The first half of `apply_edit`: writes the change. False, and reported, if it does not fit the song.
bool write_edit(const EditRecord& edit);

/// For a change that comes by no edit, such as a new song.
void count_song_change();

/// The second half of `apply_edit`: everything that follows the write. Listeners may change the song.
void announce_edit(const EditRecord& edit);

/// Lets go of the writer side on behalf of short groups whose end will never be applied.
void abandon_short_groups();

/// `apply_edit` and `record_edit` in one. The edit enters the history before it is announced, so that the
/// edits of its listeners follow it there, as they do in the song.
void apply_and_record_edit(const EditRecord& edit);

/// Reads the present value of one field; nothing if its record is gone.
using FieldReader = std::optional<FieldValue> (*)(RecordKey);

enum class StartValue {
    Always,     ///< Adds to those of a record, or replaces that of a block.
    UnlessKept, ///< Only if the field has none yet.
};

/// Keeps the field's present value as the start of a drag, for `commit`.
void keep_start_value(EditTag tag, RecordKey owner, FieldReader read, StartValue when);

void clear_pending_commits();

} // namespace wh
