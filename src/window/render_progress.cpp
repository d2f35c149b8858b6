#include "window/render_progress.hpp"

#include "common/report.hpp"
#include "playback/synth.hpp"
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

RenderProgress::RenderProgress() = default;
RenderProgress::~RenderProgress() = default;

void RenderProgress::start(const String& path) {
    job_ = synth->start_render(path);
    path_ = path;
    percent_shown_ = -1;
    if (!job_->is_running()) {
        job_.reset();
    }
}

void RenderProgress::cancel() {
    job_.reset();
}

// The longest step of the frame so far stands for the next, so that the frame ends in time. The progress is
// shown in the next frame, which the window then has to itself.
bool RenderProgress::advance() {
    const Clock::time_point start = Clock::now();
    Clock::duration longest_step{};
    for (Clock::time_point now = start;
         job_->is_running() && now - start + longest_step <= render_share_of_frame;) {
        job_->step();
        const Clock::time_point before = std::exchange(now, Clock::now());
        longest_step = std::max(longest_step, now - before);
    }
    if (!job_->is_running()) {
        // A failure has been reported already.
        if (!job_->failure()) {
            tell_user("Rendered the song to " + job_->path());
        }
        job_.reset();
        return true;
    }
    const int32_t percent = percent_of(job_->progress());
    return std::exchange(percent_shown_, percent) != percent;
}

void RenderProgress::build(const BuildContext& build) {
    GuiContext& ctx = build.ctx;
    // Over everything, so that nothing beneath takes a click or the wheel.
    const auto cover = begin_placed(ctx, 0, Align::Center);
    cover->set_box({.fill = Color(gui_black, cover_opacity)});
    cover->scrollable = true;
    gui_interact_named(ctx, *cover, "render cover");

    const auto box = begin_box(ctx, box_margin, build.theme.color_panel_background);
    const auto column = gui_begin_vbox(ctx, CrossAlign::Center, box_margin);
    gui_label(ctx, gui_format(ctx, "Rendering %s", path_.get_file().utf8().get_data()));
    {
        const auto row = gui_begin_hbox(ctx, CrossAlign::Center, box_margin);
        build_progress_bar(ctx, job_->progress(), build.theme.color_volume_slider);
        gui_label(ctx, gui_format(ctx, "%d%%", percent_of(job_->progress())));
    }
    const GuiWidget cancel_button = gui_text_button(ctx, "Cancel");
    build.tooltip(cancel_button, "Stop rendering, and keep the file that was there (Escape)");
    if (cancel_button.pressed()) {
        cancel();
        ctx.rebuild = true;
    }
}

} // namespace wh
