// How the applier, the history and the pending store call each other. Private to the model.
#pragma once

#include "model/edit_record.hpp"

#include <optional>
#include <span>

namespace wh {

/// The first half of `apply_edit`: writes the change. False, and reported, if it does not fit the song.
bool write_edit(const EditRecord& edit);

/// The second half of `apply_edit`: everything that follows the write. Listeners may change the song.
void announce_edit(const EditRecord& edit);

/// Whether edits of `tag` insert or remove contents rows, which a run of them can do in one pass.
bool is_row_run_tag(EditTag tag);

/// Writes a run of edits of one such tag in one pass over the table, as writing them one by one in their
/// order would. False, with nothing written, where the run does not fit the table, or is of some other tag.
bool write_rows_at_once(std::span<const EditRecord> run);

/// `apply_and_record_edit` of each, with those that insert or remove contents rows written in one pass.
void apply_and_record_edits(std::span<const EditRecord> edits);

/// An insertion that is in force holds nothing, as its element is in the song: its record on the stack lets
/// go of its empty parcel, and is given a new one before it is undone.
void drop_parcel_of_insertion(EditRecord& insertion);
void give_parcel_to_insertion(EditRecord& insertion);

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
