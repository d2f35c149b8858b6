// File > Render: the render goes on a slice at a time in each frame, while the window shows how far it has
// come and takes nothing but a cancel.
#include "playback/midi_out_player.hpp"
#include "playback/synth.hpp"
#include "window/my_gui.hpp"
#include "window/panel.hpp"

#include <chrono>

using namespace godot;

namespace wh {
namespace {

using Clock = std::chrono::steady_clock;

/// What the render may take of a frame. The rest is for the window, and keeps the frame under 16 ms.
constexpr Clock::duration render_share_of_frame = std::chrono::milliseconds(13);

constexpr float box_margin = 16;
constexpr float bar_width = 360;
constexpr float bar_height = 10;
/// How far the cover darkens the editor.
constexpr float cover_opacity = 0.45f;

int32_t percent_of(double progress) {
    constexpr double hundred = 100;
    return static_cast<int32_t>(progress * hundred);
}

void build_progress_bar(GuiContext& ctx, double progress, Color color) {
    const auto track = gui_begin_node(ctx);
    track->set_size(bar_width, bar_height)
        .set_box({.fill = Color(gui_black, 0.5f), .radius = bar_height / 2});
    gui_make_node(ctx)
        .set_size(static_cast<float>(progress) * bar_width, bar_height)
        .set_box({.fill = color, .radius = bar_height / 2});
}

} // namespace

void MyGui::start_render(const String& path) {
    if (render_job) {
        return;
    }
    // The render holds the synthesizer, and its file is the song as it stands now.
    midi_out_player->stop();
    while (!temp_line_edits.empty()) {
        close_temp_line_edit(temp_line_edits.begin()->first);
    }
    gui_close_context_menu(gui_context);
    grab_focus();
    render_job = synth->start_render(path);
    render_path = path;
    render_percent_shown = -1;
    if (!render_job->is_running()) {
        render_job.reset();
    }
    gui_context.rebuild = true;
}

void MyGui::cancel_render() {
    render_job.reset();
    gui_context.rebuild = true;
}

// The longest step of the frame so far stands for the next, so that the frame ends in time. The progress is
// shown in the next frame, which the window then has to itself.
void MyGui::advance_render() {
    const Clock::time_point start = Clock::now();
    Clock::duration longest_step{};
    for (Clock::time_point now = start;
         render_job->is_running() && now - start + longest_step <= render_share_of_frame;) {
        render_job->step();
        const Clock::time_point before = std::exchange(now, Clock::now());
        longest_step = std::max(longest_step, now - before);
    }
    if (!render_job->is_running()) {
        cancel_render();
    } else if (const int32_t percent = percent_of(render_job->progress()); percent != render_percent_shown) {
        render_percent_shown = percent;
        gui_context.rebuild = true;
    }
}

void MyGui::build_render_progress(const BuildContext& build) {
    GuiContext& ctx = build.ctx;
    // Over everything, so that nothing beneath takes a click or the wheel.
    const auto cover = begin_placed(ctx, 0, Align::Center);
    cover->set_box({.fill = Color(gui_black, cover_opacity)});
    cover->scrollable = true;
    gui_interact_named(ctx, *cover, "render cover");

    const auto box = begin_box(ctx, box_margin, build.theme.color_panel_background);
    const auto column = gui_begin_vbox(ctx, CrossAlign::Center, box_margin);
    gui_label(ctx, gui_format(ctx, "Rendering %s", render_path.get_file().utf8().get_data()));
    {
        const auto row = gui_begin_hbox(ctx, CrossAlign::Center, box_margin);
        build_progress_bar(ctx, render_job->progress(), build.theme.color_volume_slider);
        gui_label(ctx, gui_format(ctx, "%d%%", percent_of(render_job->progress())));
    }
    const GuiWidget cancel = gui_text_button(ctx, "Cancel");
    build.tooltip(cancel, "Stop rendering, and keep the file that was there (Escape)");
    if (cancel.pressed()) {
        cancel_render();
    }
}

} // namespace wh
