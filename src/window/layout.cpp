// Where the panels lie: the top bar over a split of the instruments and the stage, and the floating windows.
#include "window/my_gui.hpp"
#include "window/panel.hpp"

using namespace godot;

namespace wh {
namespace {

constexpr float initial_instruments_width = 300;

} // namespace

void MyGui::build_gui() {
    cursor_shape = CURSOR_ARROW;
    stage_node = pitch_guide_wheel_node = nullptr;
    root_ring_hovered_note = scale_ring_hovered_note = std::nullopt;
    tooltip_ = String();
    replaced_resources_.clear();
    gui_context.rebuild = false;
    gui_context.font = theme_.font;

    const Panel panel{*this, gui_context, theme_};
    gui_begin_frame(gui_context, get_size());
    build_docked_panels(panel);
    if (!gui_context.abandoned) {
        build_floating_windows(panel);
    }
    if (render_) {
        build_render_progress(panel);
    }
    gui_end_frame(gui_context);

    set_tooltip_text(tooltip_);
    if (stage_node) {
        stage_size = stage_node->rect.size;
    }
}

void MyGui::build_docked_panels(const Panel& panel) {
    GuiContext& ctx = panel.ctx;
    const auto column = gui_begin_vbox(ctx, CrossAlign::Start, 0);
    build_top_bar(panel);
    const auto split = gui_h_split(ctx, initial_instruments_width);
    {
        const auto pane = gui_split_pane(ctx);
        build_instruments_panel(panel);
    }
    if (ctx.abandoned) {
        return;
    }
    if (const GuiWidget handle = gui_h_split_handle(ctx); handle.hovered()) {
        handle.node.set_box({.fill = Color(1, 1, 1, 0.3f)});
        cursor_shape = CURSOR_HSPLIT;
    }
    build_stage(panel);
}

/// The stage draws itself. Its node's children are the panels that lie over it.
void MyGui::build_stage(const Panel& panel) {
    const auto pane = gui_split_pane(panel.ctx);
    stage_node = &*pane;
    pane->content = GuiCustomContent{};
    pane->clip = true;
    gui_accept_drops(panel.ctx, *pane, Drop_Stage);
    gui_interact_named(panel.ctx, *pane, "stage");

    build_stage_scrollbars(panel);
    build_pages_panel(panel);
    if (!panel.ctx.abandoned) {
        build_main_toolbar(panel);
        build_global_rows(panel);
    }
}

void MyGui::build_floating_windows(const Panel& panel) {
    const ModelState& song = model_state();
    if (song.pitch_guide_editor_active) {
        build_pitch_guide_editor(panel);
    }
    if (song.debug_undo_window_open) {
        build_undo_debug_window(panel);
    }
    if (song.debug_command_window_open) {
        build_command_window(panel);
    }
}

} // namespace wh
