// The strip along the stage's bottom edge: a tab for each arrangement entry, and the archived pages.
#include "editing/editing.hpp"
#include "window/my_gui.hpp"
#include "window/panel.hpp"

#include <algorithm>
#include <limits>

using namespace godot;

namespace wh {
namespace {

// Walks the whole page list at each call and keeps no stored count, so the number holds straight
// after an edit.
size_t archived_page_count() {
    return std::ranges::count_if(model_state().pages, [](const Page& page) { return page.archived.get(); });
}

/// The song always keeps something to show.
bool can_delete_a_page() {
    // Arrangement entries are counted, not distinct pages. One page with two linked entries gives
    // 2 + 0, so Delete is offered; a single entry with nothing archived gives 1, and Delete is
    // greyed.
    return page_arrangement_count() + archived_page_count() > 1;
}

/// A copy that lasts as long as the build's nodes, whatever becomes of the page.
const char* page_name(GuiContext& ctx, const Page& page) {
    return gui_arena_copy(ctx.arena, page.name ? std::string_view(*page.name) : "");
}

/// The context menu and the renaming of a page's button. `build_items` says whether it changed the pages.
template <class BuildItems>
void build_page_actions(const BuildContext& build, const GuiNode& button, EntityId page, const char* name,
                        BuildItems build_items) {
    // A double click and the Rename item both only set this flag, so the text entry is opened in
    // one place, after the menu's scopes have closed.
    bool rename = gui_double_clicked(build.ctx, button);
    if (const auto menu = gui_context_menu(build.ctx, button)) {
        const auto items = begin_menu_items(build.ctx);
        // Once an item has changed the pages, the widgets built so far no longer match the model.
        // The build is given up, and the return also keeps a rename from starting on a page that
        // may just have gone.
        if (build_items()) {
            gui_abandon_build(build.ctx);
            return;
        }
        rename |= build_menu_item(build.ctx, "Rename");
    }
    if (rename) {
        build.edit_in_place(button, TempLineEdit_PageName, page, name);
    }
}

/// True once an item has changed the pages.
bool build_archived_page_items(GuiContext& ctx, EntityId page) {
    // Each condition builds its item as it is tested, so the order of the chain is the order on
    // screen. Items after a pressed one are not built in that pass, which does no harm because the
    // caller abandons the build.
    if (build_menu_item(ctx, "Delete", can_delete_a_page())) {
        destroy_page(page);
    } else if (build_menu_item(ctx, "Duplicate")) {
        duplicate_page(page);
    } else if (build_menu_item(ctx, "Unarchive")) {
        Page_archived_set_wrapped(page, false);
    } else {
        return false;
    }
    return true;
}

void build_archived_page(const BuildContext& build, EntityId page, const char* name) {
    // Ids hang on the page's own id rather than its place in the list, so a button stays the same
    // widget when pages before it come or go.
    const auto scope = begin_widgets_of(build.ctx, page);
    const GuiWidget button =
        gui_text_button(build.ctx, name, {.selected = viewing_archived_page_get() == page});
    if (button.pressed()) {
        viewing_archived_page_set_wrapped(page);
    }
    build_page_actions(build, button.node, page, name,
                       [&] { return build_archived_page_items(build.ctx, page); });
}

void build_archived_pages(const BuildContext& build) {
    constexpr float padding = 10;
    const auto box = gui_begin_margin(build.ctx, padding);
    box->set_box(build.ctx.style_context_menu);
    const auto column = gui_begin_vbox(build.ctx);
    const ModelList<Page>& pages = model_state().pages;
    // The abandoned test comes first, so the list is not indexed again after an item has changed
    // it.
    for (size_t index = 0; !build.ctx.abandoned && index < pages.size(); ++index) {
        if (pages[index].archived) {
            build_archived_page(build, pages[index].id, page_name(build.ctx, pages[index]));
        }
    }
}

/// The view goes with the entry to the joined page.
void merge(EntityId entry, EntityId (*join)(EntityId)) {
    // Read before the join, which may take the entry out of the arrangement. With entry 7 in view
    // and a join that returns 4, the view moves to 4; with another entry in view, or a result of
    // 0, it stays put.
    const bool was_viewed = viewing_page_entry_get() == entry;
    const EntityId joined = join(entry);
    if (was_viewed && joined != 0) {
        viewing_page_entry_set_wrapped(joined);
    }
}

/// True once an item has changed the pages or the arrangement.
bool build_tab_items(GuiContext& ctx, const PageArrangeEntry& entry, size_t index) {
    if (build_menu_item(ctx, "Delete", can_delete_a_page())) {
        page_arrangement_remove_entry(entry.id);
    } else if (build_menu_item(ctx, "Duplicate")) {
        // The copy is a page of its own with a new entry. The linked variant below adds a second
        // entry for the same page, so an edit to that page shows under both tabs, while the skip
        // flag stays separate for each entry.
        page_arrangement_create(duplicate_page(entry.page));
    } else if (build_menu_item(ctx, "Duplicate (linked)")) {
        page_arrangement_create(entry.page);
    } else if (build_menu_checkbox(ctx, "Skip", entry.skip)) {
        PageArrangeEntry_skip_set(entry.id, !entry.skip);
    } else if (build_menu_item(ctx, "Merge Left", index > 0)) {
        merge(entry.id, join_with_previous_page);
    } else if (build_menu_item(ctx, "Merge Right", index + 1 < page_arrangement_count())) {
        // With three entries, index 2 gives 3 < 3, so the last tab has nothing to merge with on
        // its right.
        merge(entry.id, join_with_next_page);
    } else if (build_menu_item(ctx, "Archive")) {
        Page_archived_set_wrapped(entry.page, true);
    } else {
        return false;
    }
    return true;
}

/// Moves the entry as soon as its tab is held over another place, and says whether it did.
bool drag_tab(GuiContext& ctx, GuiNode& tab, size_t index) {
    if (!gui_drag_source(ctx, tab, Drag_PageTab, 0, GuiDragLook::FollowMouse).held()) {
        return false;
    }
    const std::optional<GuiDrop> drop = gui_drop_index(ctx, Drop_TabRow);
    // Once the tab stands at the place under the pointer the two indexes are equal and nothing
    // moves, so holding it still does not reorder again in each build. The comparison goes by
    // value, whatever the signedness of the two.
    if (!drop || std::cmp_equal(drop->index, index)) {
        return false;
    }
    page_arrangement_move(index, drop->index);
    return true;
}

/// `entry` is a copy, as the tab's actions change the list.
void build_tab(const BuildContext& build, PageArrangeEntry entry, size_t index) {
    GuiContext& ctx = build.ctx;
    const Page* page = find_page(entry.page);
    if (!page) {
        return;
    }
    // Scoped by the entry, not the page: linked entries share a page and its name, and their tabs
    // would otherwise share ids.
    const auto scope = begin_widgets_of(ctx, entry.id);
    const char* name = page_name(ctx, *page);
    // The suffix goes into the label alone. The plain name is what the rename below starts from,
    // so "(skip)" does not end up in the page's name.
    const GuiWidget tab = gui_text_button(ctx, entry.skip ? gui_format(ctx, "%s (skip)", name) : name,
                                          {.selected = viewing_page_entry_get() == entry.id});
    if (tab.pressed()) {
        viewing_page_entry_set_wrapped(entry.id);
    }
    // After a move, this index and the tabs already built belong to the old order, so the menu
    // must not be built with them.
    if (drag_tab(ctx, tab.node, index)) {
        gui_abandon_build(ctx);
        return;
    }
    build_page_actions(build, tab.node, entry.page, name, [&] { return build_tab_items(ctx, entry, index); });
}

void build_tabs(const BuildContext& build) {
    const auto row = gui_begin_hbox(build.ctx);
    // The row has to accept the same drop kind that drag_tab asks about, or a held tab finds no
    // place to go.
    gui_accept_drops(build.ctx, *row, Drop_TabRow);
    const ModelList<PageArrangeEntry>& entries = model_state().page_arrangement;
    for (size_t index = 0; !build.ctx.abandoned && index < entries.size(); ++index) {
        build_tab(build, entries[index], index);
    }
}

void build_archive_toggle(const BuildContext& build, bool& shown) {
    const float side = square_button_side(build);
    const GuiWidget button =
        gui_texture_rect(build.ctx, build.theme.icon_archive,
                         {.selected = shown, .id = gui_hash("archive"), .size = {side, side}});
    if (button.pressed()) {
        // The list sits above this row and is already built, so the change shows from the next
        // build on.
        shown = !shown;
    }
    build.tooltip(button, shown ? "Hide Archived Pages" : "Show Archived Pages");
}

void build_solo_page_button(const BuildContext& build) {
    const bool solo = Player_solo_page_get();
    const float side = square_button_side(build);
    const Color tint = solo ? Color(0.2f, 0.2f, 0.2f) : gui_white;
    const GuiWidget button =
        gui_texture_button(build.ctx, build.theme.icon_solo,
                           {.id = gui_hash("solo page"), .size = {side, side}, .modulate = tint});
    button.node.set_box(solo ? GuiStyle{.fill = build.theme.color_solo, .radius = box_radius} : GuiStyle{});
    build.tooltip(button, "Solo Page");
    if (button.pressed()) {
        Player_solo_page_set(!solo);
    }
}

void build_add_page_button(const BuildContext& build) {
    const GuiWidget add =
        build_icon_button(build, "add page", build.theme.icon_add, square_button_side(build));
    build.tooltip(add, "Add New Page");
    if (add.pressed()) {
        // No need to abandon the build here: the tabs are done, and this is the panel's last
        // widget.
        page_arrangement_create(add_page());
    }
}

} // namespace

float MyGui::page_tabs_top() const {
    if (!page_tabs_node || !stage_node) {
        // Without both nodes there is no strip to avoid, and every finite y lies above infinity.
        return std::numeric_limits<float>::infinity();
    }
    return page_tabs_node->rect.position.y - stage_node->rect.position.y;
}

void MyGui::build_pages_panel(const BuildContext& build) {
    constexpr GuiInsets margins{8, 0, 0, scrollbar_clearance};
    GuiContext& ctx = build.ctx;
    const bool any_archived = archived_page_count() > 0;
    // Drops the flag when the last archived page goes, so that archiving a page later does not
    // open the list by itself.
    show_archived_pages &= any_archived;

    const auto place = begin_placed(ctx, margins, Align::BottomLeft);
    const auto column = gui_begin_vbox(ctx);
    // Noted before the contents are built, so it is set even if an item abandons the build. It
    // points to the node in the tree, not to the scope, which ends with this method.
    page_tabs_node = &*column;
    if (show_archived_pages) {
        build_archived_pages(build);
    }
    if (ctx.abandoned) {
        return;
    }
    const auto row = gui_begin_hbox(ctx, CrossAlign::End);
    if (any_archived) {
        build_archive_toggle(build, show_archived_pages);
    }
    build_solo_page_button(build);
    build_tabs(build);
    if (!ctx.abandoned) {
        build_add_page_button(build);
    }
}

} // namespace wh
