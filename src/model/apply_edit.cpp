// What follows the write of an edit: the unsaved flag, the listeners and the repair of the view.
#include "model/accessors.hpp"
#include "model/edit_log.hpp"
#include "model/history.hpp"
#include "model/hooks.hpp"

namespace wh {
namespace {

/// Views the entry at `index`, or the last one, or without any the first page as an archived page.
void view_entry_near(size_t index) {
    const ModelState& song = model_state();
    if (song.page_arrangement.empty()) {
        // Id 0 stands for no page, so an empty song ends with all three views at 0.
        const EntityId page = song.pages.empty() ? 0 : song.pages.front().id;
        viewing_archived_page_set_unwrapped(page);
        viewing_page_entry_set_unwrapped(0);
        editing_page_set_wrapped(page);
        return;
    }
    // The subtraction relies on the empty case having returned above. Removing index 3 of four
    // entries leaves three, and min(3, 2) picks the new last one. The entry is copied, so its id
    // and page stay usable whatever the setters below set off.
    const PageArrangeEntry entry = song.page_arrangement[std::min(index, song.page_arrangement.size() - 1)];
    viewing_archived_page_set_unwrapped(0);
    viewing_page_entry_set_unwrapped(entry.id);
    editing_page_set_wrapped(entry.page);
}

// Runs after the write, so the removed index now belongs to the entry that followed. `removed` is
// null for other payloads; the tag is tested first, so it is read only for removals.
void fix_view_after_removal(const EditRecord& edit) {
    const ModelState& song = model_state();
    const auto* removed = std::get_if<ElementChange>(&edit.payload);
    if (edit.tag == WH_EDIT_TAG_page_arrangement_REMOVE && removed->key.id == song.viewing_page_entry) {
        view_entry_near(removed->index);
    } else if (edit.tag == WH_EDIT_TAG_pages_REMOVE && removed->key.id == song.viewing_archived_page) {
        // An archived page has no place in the arrangement to stay near, so the first entry is
        // taken.
        view_entry_near(0);
    }
}

} // namespace

void announce_edit(const EditRecord& edit) {
    if (const auto notice = hooks().editing_notice_edit) {
        notice(edit);
    }
    EditContext& context = edit_context();
    if (edit_tag_info(edit.tag).marks_unsaved) {
        context.has_unsaved_changes = true;
    }
    // Suppression holds back only this notification; the window, the view and MIDI output still
    // follow the edit.
    if (!context.recording_suppressed) {
        hooks().gdata_notify_edit_applied(edit);
    }
    hooks().my_gui_on_edit_applied(edit);
    fix_view_after_removal(edit);
    hooks().midi_out_apply_instrument_edit(edit);
    hooks().midi_out_player_notice_edit();
}

void apply_edit(const EditRecord& edit) {
    if (write_edit(edit)) {
        announce_edit(edit);
    }
}

void editing_page_set_wrapped(EntityId new_value) {
    if (new_value == editing_page_get()) {
        return;
    }
    Player_inner_loop_start_ticks_set(0);
    Player_inner_loop_end_ticks_set(0);
    editing_page_set_unwrapped(new_value);
    // During playback, or when the new page is 0, the playhead stays where it is.
    if (!Player_playing_get() && new_value != 0) {
        Player_playhead_start_ticks_set(0);
    }
}

} // namespace wh
