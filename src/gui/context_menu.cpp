/*
 * The open menu is just an owner id and a position in the context, kept from build to build.
 * Triggering stores them, and `GuiMenuScope` makes the panel afresh in each build where its owner
 * matches.
 */
#include "gui/context_menu.hpp"

#include "gui/ids.hpp"
#include "gui/interaction.hpp"

using namespace godot;

namespace wh {
namespace {

// The panel hangs from the root, so that it lies above what was built before and is clipped by none of it.
GuiNode& add_panel(GuiContext& ctx) {
    constexpr float padding = 8;
    GuiNode& overlay = gui_node_alloc(ctx.arena, *ctx.root);
    overlay.size = ctx.root->size;
    overlay.layout = GuiPopup{ctx.menu_pos};
    GuiNode& panel = gui_node_alloc(ctx.arena, overlay, gui_make_id(ctx, "::context menu"));
    panel.clickable = true;
    return panel.set_margins(padding).set_box(ctx.style_context_menu);
}

} // namespace

GuiMenuScope::GuiMenuScope(GuiContext& ctx, const GuiNode& owner, GuiMenuMode mode) {
    // An owner without an id has 0 too, and would otherwise match while no menu is open.
    if (ctx.menu_owner != 0 && ctx.menu_owner == owner.id) {
        panel_.emplace(ctx, add_panel(ctx));
        keep_open_.emplace(ctx.menu_keep_open, mode == GuiMenuMode::KeepOpen);
    }
}

void gui_open_context_menu(GuiContext& ctx, const GuiNode& owner) {
    ctx.menu_owner = owner.id;
    ctx.menu_pos = ctx.mouse;
    // A close still pending would make `gui_end_frame` clear the owner that was just set.
    ctx.menu_close_pending = false;
}

bool gui_context_menu_trigger(GuiContext& ctx, const GuiNode& owner) {
    const bool triggered =
        ctx.input.is_press(MOUSE_BUTTON_RIGHT) && gui_same_widget(owner, ctx.held[GUI_RIGHT]);
    if (triggered) {
        gui_open_context_menu(ctx, owner);
    }
    return triggered;
}

GuiMenuScope gui_begin_context_menu(GuiContext& ctx, const GuiNode& owner, GuiMenuMode mode) {
    return {ctx, owner, mode};
}

GuiMenuScope gui_context_menu(GuiContext& ctx, const GuiNode& owner, GuiMenuMode mode) {
    // Triggering comes first, so that the menu already shows in the build that sees the press.
    gui_context_menu_trigger(ctx, owner);
    return gui_begin_context_menu(ctx, owner, mode);
}

void gui_close_context_menu(GuiContext& ctx) {
    ctx.menu_owner = 0;
    // The current tree may already hold the panel; the next build leaves it out.
    ctx.rebuild = true;
}

} // namespace wh
