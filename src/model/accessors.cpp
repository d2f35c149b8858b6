#include "model/accessors.hpp"

#include "model/operations.hpp"

namespace wh {

#define WH_ACCESSOR(Result, suffix, operation, args, stem, Owner, T)                                         \
    Result stem##_##suffix(WH_SIGNATURE(WH_AS_PARAMETER, Owner, args, T)) {                                  \
        const auto member = operations_named<rows::stem>(#stem "_" #suffix WH_KEY_##Owner(WH_AS_ARGUMENT));  \
        return static_cast<Result>(member.operation(WH_JOIN(WH_ARGS_##args(WH_AS_ARGUMENT, T))));            \
    }
#include "model/accessors.def"

void InstrumentContents_notes_insert_value(EntityId instrument_id, EntityId page_id, const Note& note) {
    operations<rows::InstrumentContents_notes>(instrument_id, page_id).append(note, "insert_value");
}

void note_set_length_unrecorded(Note& note, int64_t length) {
    operations<rows::Note_length>(note.id).set(length, WritePath::Applied);
}

} // namespace wh
