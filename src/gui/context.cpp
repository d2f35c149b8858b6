#include "gui/context.hpp"

#include "gui/internal.hpp"

#include <godot_cpp/variant/utility_functions.hpp>

using namespace godot;

namespace wh {

void gui_begin_frame(GuiContext& ctx, Vector2 size) {
    ctx.in_frame = true;

    // An unfinished tree is not one to look back at: its lists are cut short and its later panels missing.
    if (!std::exchange(ctx.abandoned, false)) {
        std::swap(ctx.arena, ctx.prev_arena);
        ctx.prev_root = ctx.root;
        ctx.prev_nodes.assign(ctx.prev_root);
    }
    // The held nodes still lie in the arena that is about to be reused.
    gui_route_input(ctx);
    gui_arena_reset(ctx.arena);

    ctx.root = ctx.parent = &gui_arena_new<GuiNode>(ctx.arena).set_size(size.x, size.y);
}

void gui_end_frame(GuiContext& ctx) {
    ctx.input = {};
    gui_layout_measure(*ctx.root);
    gui_layout_place(*ctx.root);
    gui_float_dragged_node(ctx);
    if (std::exchange(ctx.menu_close_pending, false)) {
        ctx.menu_owner = 0;
    }
    gui_settle_line_edits(ctx);
    ctx.in_frame = false;
}

void gui_abandon_build(GuiContext& ctx) {
    ctx.rebuild = true;
    ctx.abandoned = true;
}

GuiNode* gui_find_prev_node(const GuiContext& ctx, GuiId id) {
    return ctx.prev_nodes.find(id);
}

void gui_report_once(bool& reported, const char* message) {
    if (!std::exchange(reported, true)) {
        UtilityFunctions::push_error(message);
    }
}

} // namespace wh
