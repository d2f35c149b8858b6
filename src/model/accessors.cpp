/*
 * Generates the bulk of the song's accessors from accessors.def: one function per entry, which
 * fetches the operations of its field or list by the owner's key and casts what they return. The
 * handwritten functions below go through the same operations, for bulk removal by a predicate or
 * an explicit write path.
 */
#include "model/accessors.hpp"

#include "model/operations.hpp"

namespace wh {

// Stem `Note_pitch` with suffix `get` defines `Note_pitch_get` and hands that same spelling, as a
// string, to `operations_named`.
#define WH_ACCESSOR(Result, suffix, operation, args, stem, Owner, T)                                         \
    Result stem##_##suffix(WH_SIGNATURE(WH_AS_PARAMETER, Owner, args, T)) {                                  \
        const auto member = operations_named<rows::stem>(#stem "_" #suffix WH_KEY_##Owner(WH_AS_ARGUMENT));  \
        return static_cast<Result>(member.operation(WH_JOIN(WH_ARGS_##args(WH_AS_ARGUMENT, T))));            \
    }
#include "model/accessors.def"

void InstrumentContents_notes_insert_value(EntityId instrument_id, EntityId page_id, const Note& note) {
    operations<rows::InstrumentContents_notes>(instrument_id, page_id).append(note, "insert_value");
}

void contents_rows_destroy_of_page(EntityId page_id) {
    // Generic because the two tables hold different row types that share only the `page_id` test.
    const auto is_on_page = [page_id](const auto& row) { return row.page_id == page_id; };
    operations<rows::instrument_contents>().destroy_each(is_on_page);
    operations<rows::control_change_graph_contents>().destroy_each(is_on_page);
}

void contents_rows_destroy_of_instrument(EntityId instrument_id, std::span<const EntityId> lane_ids) {
    operations<rows::instrument_contents>().destroy_each(
        [instrument_id](const InstrumentContents& row) { return row.instrument_id == instrument_id; });
    operations<rows::control_change_graph_contents>().destroy_each(
        [lane_ids](const ControlChangeGraphContents& row) {
            // A linear search for each row tested; an empty span matches no row.
            return std::ranges::find(lane_ids, row.control_change_graph_id) != lane_ids.end();
        });
}

void note_set_length_unrecorded(Note& note, int64_t length) {
    operations<rows::Note_length>(note.id).set(length, WritePath::Applied);
}

} // namespace wh
