// Where the panels lie: the top bar over a split of the instruments and the stage, and the floating windows.
#include "window/my_gui.hpp"
#include "window/panel.hpp"

using namespace godot;

namespace wh {
namespace {

constexpr float initial_instruments_width = 300;

} // namespace

void MyGui::build_gui() {
    // A build fills these in again only for what it reaches, so without the reset a node pointer,
    // hovered note or tooltip from the previous build would linger.
    cursor_shape = CURSOR_ARROW;
    stage_node = pitch_guide_wheel_node = nullptr;
    page_tabs_node = nullptr;
    root_ring_hovered_note = scale_ring_hovered_note = std::nullopt;
    frame_tooltip = String();
    replaced_resources.clear();
    // Cleared before the panels are built, not after: a request made during the build, as by a
    // tool change in the toolbar, then survives until the next `_process`.
    gui_context.rebuild = false;
    gui_context.font = theme_properties.font;

    const BuildContext build{*this, gui_context, theme_properties};
    gui_begin_frame(gui_context, get_size());
    build_docked_panels(build);
    // An abandoned build skips what is left to lay out, but the frame is still ended below.
    if (!gui_context.abandoned) {
        build_floating_windows(build);
    }
    if (render.is_running()) {
        render.build(build);
    }
    gui_end_frame(gui_context);

    set_tooltip_text(frame_tooltip);
    // When the build was abandoned before it reached the stage, `stage_size` keeps its last value.
    if (stage_node) {
        stage_size = stage_node->rect.size;
    }
}

void MyGui::build_docked_panels(const BuildContext& build) {
    GuiContext& ctx = build.ctx;
    const auto column = gui_begin_vbox(ctx, CrossAlign::Start, 0);
    build_top_bar(build);
    const auto split = gui_h_split(ctx, initial_instruments_width);
    {
        const auto pane = gui_split_pane(ctx);
        build_instruments_panel(build);
    }
    // Leaving here keeps `stage_node` null, which `build_gui` and `_process` both test before they
    // use it.
    if (ctx.abandoned) {
        return;
    }
    if (const GuiWidget handle = gui_h_split_handle(ctx); handle.hovered()) {
        handle.node.set_box({.fill = Color(1, 1, 1, 0.3f)});
        cursor_shape = CURSOR_HSPLIT;
    }
    build_stage(build);
}

/// The stage draws itself. Its node's children are the panels that lie over it.
void MyGui::build_stage(const BuildContext& build) {
    const auto pane = gui_split_pane(build.ctx);
    stage_node = &*pane;
    pane->content = GuiCustomContent{};
    pane->clip = true;
    gui_accept_drops(build.ctx, *pane, Drop_Stage);
    gui_interact_named(build.ctx, *pane, "stage");

    build_stage_scrollbars(build);
    build_pages_panel(build);
    // Tested again because the panels just built may have abandoned the frame too.
    if (!build.ctx.abandoned) {
        build_main_toolbar(build);
        build_global_rows(build);
    }
}

void MyGui::build_floating_windows(const BuildContext& build) {
    const ModelState& song = model_state();
    if (song.pitch_guide_editor_active) {
        build_pitch_guide_editor(build);
    }
    if (song.debug_undo_window_open) {
        build_undo_debug_window(build);
    }
    if (song.debug_command_window_open) {
        build_command_window(build);
    }
}

} // namespace wh
