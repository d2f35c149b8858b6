#include "model/history.hpp"

#include "model/edit_log.hpp"
#include "model/hooks.hpp"
#include "model/lookup.hpp"
#include "model/records.hpp"

#include <algorithm>
#include <vector>

namespace wh {
namespace {

struct OpenGroup {
    EditTag begin_tag;
    bool is_silent;           ///< Opened while nothing was recorded: it has no markers at all.
    bool is_on_stack = false; ///< Its BEGIN has been recorded, which waits for the group's first edit.
};

/// Made before any code runs, so that no other static can reach it before it is made, and no call of
/// `model_state` pays for a check of whether it has been.
constinit ModelState song;
EditContext context;
constinit Relaxed<bool> is_ready;
constinit std::vector<OpenGroup> open_groups;
bool is_replaying = false;
uint64_t song_number = 0; ///< Counts the songs that have replaced each other.

void notify_history_changed() {
    hooks().emit_on_debug_undo_stack_cursor_changed();
    hooks().my_gui_update_undo_redo_items();
}

bool is_recording() {
    return is_ready && !context.recording_suppressed && !is_replaying;
}

size_t cursor() {
    return static_cast<size_t>(context.undo_cursor);
}

/// `edit` has been applied.
void push(EditRecord edit) {
    drop_parcel_of_insertion(edit);
    context.undo_stack.resize(cursor());
    context.undo_stack.push_back(std::move(edit));
    ++context.undo_cursor;
}

void push_inside_open_groups(EditRecord edit) {
    for (OpenGroup& group : open_groups) {
        if (!group.is_silent && !std::exchange(group.is_on_stack, true)) {
            push({group.begin_tag});
        }
    }
    push(std::move(edit));
}

void undo_group_begin(EditTag begin_tag) {
    const bool is_silent = !is_ready || context.recording_suppressed;
    open_groups.push_back({begin_tag, is_silent});
    if (!is_silent) {
        apply_edit({begin_tag});
        notify_history_changed();
    }
}

void undo_group_end() {
    if (open_groups.empty()) {
        if (!context.recording_suppressed) {
            report_error("did not call undo_group_begin()");
        }
        return;
    }
    const OpenGroup group = open_groups.back();
    open_groups.pop_back();
    if (group.is_silent) {
        return;
    }
    const EditRecord end = invert_edit({group.begin_tag});
    if (group.is_on_stack) {
        push(end);
    }
    apply_edit(end);
    notify_history_changed();
    if (!group.is_on_stack) {
        // Listeners were told of both markers; this tells them that neither stayed.
        notify_history_changed();
    }
}

// The two below copy the record before they call out, and look at the stack again after each call out,
// because a listener may replace the song. Nothing else changes the stack while a step is replayed.

/// `record` is the last in force. Returns the tag applied.
EditTag undo_record(EditRecord& record) {
    --context.undo_cursor;
    give_parcel_to_insertion(record);
    const EditRecord inverse = invert_edit(record);
    notify_history_changed();
    if (!context.undo_stack.empty()) {
        apply_edit(inverse);
    }
    return inverse.tag;
}

/// `record` is the first undone. Returns the tag applied.
EditTag redo_record(const EditRecord& record) {
    const EditRecord edit = record;
    apply_edit(edit);
    if (!context.undo_stack.empty()) {
        ++context.undo_cursor;
        notify_history_changed();
    }
    return edit.tag;
}

/// Whether the record at `index` continues a run of records like `first`, which insert or remove contents
/// rows.
bool continues_row_run(size_t index, size_t first) {
    const EditTag tag = context.undo_stack[first].tag;
    return is_row_run_tag(tag) && context.undo_stack[index].tag == tag;
}

size_t row_run_below_cursor() {
    size_t length = 0;
    while (length < cursor() && continues_row_run(cursor() - 1 - length, cursor() - 1)) {
        ++length;
    }
    return length;
}

size_t row_run_above_cursor() {
    size_t length = 0;
    while (cursor() + length < context.undo_stack.size() && continues_row_run(cursor() + length, cursor())) {
        ++length;
    }
    return length;
}

/// Undoes records that insert or remove contents rows, as many as follow each other below the cursor, in
/// one pass; or, where there are fewer than two, one record.
std::optional<EditTag> undo_records() {
    if (cursor() == 0) {
        return std::nullopt;
    }
    // Most records are no part of a run, and cost no walk.
    EditRecord& last = context.undo_stack[cursor() - 1];
    const size_t run = is_row_run_tag(last.tag) ? row_run_below_cursor() : 1;
    if (run < 2) {
        return undo_record(last);
    }
    std::vector<EditRecord> inverses;
    inverses.reserve(run);
    for (size_t at = 0; at < run; ++at) {
        give_parcel_to_insertion(context.undo_stack[cursor() - 1 - at]);
        inverses.push_back(invert_edit(context.undo_stack[cursor() - 1 - at]));
    }
    if (!write_rows_at_once(inverses)) {
        return undo_record(last);
    }
    for (const EditRecord& inverse : inverses) {
        --context.undo_cursor;
        notify_history_changed();
        announce_edit(inverse);
        if (context.undo_stack.empty()) {
            break;
        }
    }
    return inverses.back().tag;
}

/// The same above the cursor.
std::optional<EditTag> redo_records() {
    if (cursor() == context.undo_stack.size()) {
        return std::nullopt;
    }
    const EditRecord& next = context.undo_stack[cursor()];
    const size_t run = is_row_run_tag(next.tag) ? row_run_above_cursor() : 1;
    if (run < 2) {
        return redo_record(next);
    }
    const std::vector<EditRecord> edits(context.undo_stack.begin() + cursor(),
                                        context.undo_stack.begin() + cursor() + run);
    if (!write_rows_at_once(edits)) {
        return redo_record(next);
    }
    for (const EditRecord& edit : edits) {
        announce_edit(edit);
        if (context.undo_stack.empty()) {
            break;
        }
        ++context.undo_cursor;
        notify_history_changed();
    }
    return edits.back().tag;
}

void replay_step(std::optional<EditTag> (*replay_records)()) {
    if (is_replaying || undo_group_is_open()) {
        return;
    }
    is_replaying = true;
    int depth = 0;
    while (const std::optional<EditTag> tag = replay_records()) {
        depth += nesting_of(*tag);
        if (depth == 0) {
            break;
        }
    }
    is_replaying = false;
}

void free_song_and_history() {
    const WriteLock lock;
    forget_reported_rows();
    abandon_short_groups();
    open_groups.clear();
    context.undo_stack.clear();
    context.undo_cursor = 0;
    clear_pending_commits();
    model_state() = {};
    ++song_number;
    free_retired_stores();
}

/// Of an edit that has been written. Whether it is recorded is settled before the listeners run.
void record_and_announce(const EditRecord& edit) {
    const bool is_recorded = is_recording();
    if (is_recorded) {
        push_inside_open_groups(edit);
    }
    announce_edit(edit);
    if (is_recorded) {
        notify_history_changed();
    }
}

} // namespace

ModelState& model_state() {
    return song;
}

EditContext& edit_context() {
    return context;
}

EntityId new_entity_id() {
    // Counted as unsigned, as a file can leave the counter at any value.
    context.id_gen = static_cast<int64_t>(static_cast<uint64_t>(context.id_gen) + 1);
    return static_cast<EntityId>(static_cast<int32_t>(context.id_gen));
}

void init() {
    free_song_and_history();
    context.id_gen = 0;
    context.recording_suppressed = false;
    context.has_unsaved_changes = false;
    is_ready = true;
    notify_history_changed();
}

void deinit() {
    is_ready = false;
    free_song_and_history();
}

bool model_is_ready() {
    return is_ready;
}

void record_edit(EditRecord edit) {
    if (is_recording()) {
        push_inside_open_groups(std::move(edit));
        notify_history_changed();
    }
}

void apply_and_record_edit(const EditRecord& edit) {
    if (write_edit(edit)) {
        record_and_announce(edit);
    }
}

void apply_and_record_edits(std::span<const EditRecord> edits) {
    if (edits.size() < 2 || !write_rows_at_once(edits)) {
        std::ranges::for_each(edits, apply_and_record_edit);
        return;
    }
    const uint64_t song = song_number;
    for (const EditRecord& edit : edits) {
        record_and_announce(edit);
        if (song_number != song) {
            break; // A listener replaced the song, which the rest of the edits no longer fit.
        }
    }
}

void undo() {
    replay_step(undo_records);
}

void redo() {
    replay_step(redo_records);
}

void short_undo_group_begin() {
    undo_group_begin(WH_EDIT_TAG_SHORT_UNDO_GROUP_BEGIN);
}

void short_undo_group_end() {
    undo_group_end();
}

void long_undo_group_begin() {
    undo_group_begin(WH_EDIT_TAG_LONG_UNDO_GROUP_BEGIN);
}

void long_undo_group_end() {
    undo_group_end();
}

bool undo_group_is_open() {
    return !open_groups.empty();
}

void mark_saved() {
    context.has_unsaved_changes = false;
    hooks().emit_on_save();
    hooks().my_gui_request_title_update();
}

bool has_unsaved_changes() {
    return context.has_unsaved_changes;
}

int32_t debug_edits_count() {
    return static_cast<int32_t>(context.undo_stack.size());
}

int32_t debug_undo_stack_cursor() {
    return static_cast<int32_t>(context.undo_cursor);
}

const char* wh_debug_stored_edit_at(int32_t row) {
    const auto index = static_cast<size_t>(row);
    if (index >= context.undo_stack.size()) {
        report_error("wh_debug_stored_edit_at: index is beyond undo stack len");
        return "ERROR";
    }
    return edit_tag_info(context.undo_stack[index].tag).name;
}

} // namespace wh
