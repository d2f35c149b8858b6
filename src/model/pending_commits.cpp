// The start values of dragged fields, kept until `commit` turns the drag into one undo step.
#include "model/edit_log.hpp"
#include "model/history.hpp"
#include "model/id_hash.hpp"

#include <map>
#include <vector>

namespace wh {
namespace {

struct PendingField {
    FieldReader read = nullptr;
    std::vector<std::pair<EntityId, FieldValue>> start_values;
    IdHashSet owners;
};

/// Ordered, as fields are committed in the order of their tags.
using PendingCommitStore = std::map<EditTag, PendingField>;

PendingCommitStore pending;

} // namespace

void keep_start_value(EditTag tag, RecordKey owner, FieldReader read, StartValue when) {
    PendingField& field = pending[tag];
    const bool is_first = field.owners.insert(owner.id).second;
    if (!is_first && when == StartValue::UnlessKept) {
        return;
    }
    if (owner == RecordKey{}) {
        field.start_values.clear();
    }
    field.read = read;
    field.start_values.emplace_back(owner.id, *read(owner));
}

void clear_pending_commits() {
    pending.clear();
}

void commit() {
    const ShortUndoGroup group;
    // Taken out first: listeners run between the edits and may start a drag of their own.
    const PendingCommitStore dragged = std::exchange(pending, {});
    for (const auto& [tag, field] : dragged) {
        for (const auto& [id, start_value] : field.start_values) {
            if (const std::optional<FieldValue> value = field.read({id})) {
                record_edit({tag, {id}, FieldChange{start_value, *value}});
            }
        }
    }
}

} // namespace wh
