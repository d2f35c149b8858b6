/*
 * Turns the synthesizer's linear peaks into decibel levels that jump up at once and fall at a
 * steady rate, and draws them as bars under a volume slider, with a clip lamp beside it.
 * `update_volume_meters` writes the levels through `VolumeMeter` references into the song's state,
 * and `build_volume_meter` draws what it finds there. A peak past full scale lights the lamp,
 * which stays lit until it is clicked or `clear_clip_lamps` runs.
 */
#include "window/meters.hpp"

#include "editing/editing.hpp"
#include "playback/audio.hpp"
#include "playback/synth.hpp"
#include "window/panel.hpp"

#include <godot_cpp/variant/utility_functions.hpp>

#include <algorithm>
#include <array>
#include <optional>

using namespace godot;

namespace wh {
namespace {

constexpr double fall_db_per_second = 80;
constexpr float shown_range_db = 50;
constexpr float meter_height = 26;
constexpr float meter_radius = 6;
constexpr float bar_gap = 2;
constexpr float lamp_width = 10;

/// A peak as a meter takes it: in decibels, and whether it went past full scale.
struct Peak {
    Vec2 db;
    bool past_full_scale;
};

Peak peak_of(Vector2 linear) {
    const auto to_db = [](float value) { return static_cast<float>(UtilityFunctions::linear_to_db(value)); };
    // A linear 1 is 0 dB, and exactly 1 doesn't count as past full scale.
    return {{to_db(linear.x), to_db(linear.y)}, linear.x > 1 || linear.y > 1};
}

// With a decay of 2, a level of -10 dB falls to -12, unless the peak is higher. The floor also
// absorbs the minus infinity that a silent peak of 0 converts to.
float next_level(float level, float decay, float peak_db) {
    return std::max({meter_floor_db, level - decay, peak_db});
}

bool decay_meter(float decay, const Peak& peak, VolumeMeter meter) {
    if (peak.past_full_scale) {
        meter.clipped = true;
    }
    const Vec2 before = meter.levels;
    const Vec2 after{next_level(before.x, decay, peak.db.x), next_level(before.y, decay, peak.db.y)};
    // `meter` is passed by value but holds references, so this writes to the song's own state.
    meter.levels = after;
    // False once both sides rest at the floor, so idle meters don't make `_process` build a frame.
    return after != before;
}

/// Instruments share channels, thousands of them one of 16, so each channel's peak is read once.
class ChannelPeaks {
public:
    const Peak& of(uint64_t channel) {
        // An instrument with no valid channel gets silence, so its meter falls and the array isn't
        // read out of bounds.
        if (channel >= synth_channel_count) {
            return silence_;
        }
        std::optional<Peak>& peak = peaks_[channel];
        if (!peak) {
            peak = peak_of(synth->get_output_peek_on_channel(static_cast<int64_t>(channel)));
        }
        return *peak;
    }

private:
    std::array<std::optional<Peak>, synth_channel_count> peaks_;
    Peak silence_ = peak_of({});
};

void build_bars(const BuildContext& build, Vec2 levels) {
    const auto margin = gui_begin_margin(build.ctx, bar_gap);
    const auto bars = gui_begin_vbox(build.ctx, CrossAlign::Start, bar_gap);
    bars->fill_parent();
    const GuiStyle style{
        .fill = build.theme.color_volume_slider, .radius = small_radius, .skip_if_small = true};
    for (const float level : {levels.x, levels.y}) {
        // A level of -25 dB fills half the bar, 0 dB or more all of it, and -50 dB or less none.
        const float filled = std::clamp((level + shown_range_db) / shown_range_db, 0.0f, 1.0f);
        gui_make_node(build.ctx).set_size(gui_fraction(filled), gui_fill).set_box(style);
    }
}

GuiValueChange build_meter_box(const BuildContext& build, float volume, Vec2 levels) {
    const auto box = gui_begin_node(build.ctx);
    box->set_size(gui_fill, meter_height)
        .set_box({.fill = build.theme.color_volume_meter_background, .radius = meter_radius});
    build_bars(build, levels);
    // Made after the bars and filling the same box, so that the slider's handle lies over them.
    const auto track = gui_begin_node(build.ctx);
    track->fill_parent();
    return build_slider_handle(build.ctx, volume);
}

void build_clip_lamp(const BuildContext& build, Relaxed<bool>& clipped) {
    // The node is made even when the lamp is dark, so the row keeps its width when it lights.
    GuiNode& lamp = gui_make_node(build.ctx).set_size(lamp_width, meter_height);
    if (!clipped) {
        return;
    }
    lamp.set_box({.fill = Color(1, 0, 0), .radius = small_radius});
    const GuiInteraction touch = gui_interact_named(build.ctx, lamp, "clip");
    build.tooltip(touch, "Volume Has Peaked (click to hide)");
    if (touch.pressed()) {
        clipped = false;
    }
}

} // namespace

bool decay_volume_meter(float decay, Vector2 peak, VolumeMeter meter) {
    return decay_meter(decay, peak_of(peak), meter);
}

bool update_volume_meters(double delta) {
    // At 60 frames a second, this is about 1.33 dB a frame.
    const auto decay = static_cast<float>(delta * fall_db_per_second);
    bool moved = decay_volume_meter(decay, synth->get_output_peek_master(), meter_of(model_state().synth));
    // Lives for one update only, so the next one reads fresh peaks.
    ChannelPeaks channels;
    for (Instrument& instrument : model_state().instruments) {
        // `|=` evaluates its right side every time. With `||`, the meters after the first that
        // moved would stop falling.
        moved |= decay_meter(decay, channels.of(instrument.midi_channel), meter_of(instrument));
    }
    return moved;
}

void clear_clip_lamps() {
    model_state().synth.display_clipped = false;
    for (Instrument& instrument : model_state().instruments) {
        instrument.display_clipped = false;
    }
}

std::optional<float> build_volume_meter(const BuildContext& build, float volume, VolumeMeter meter) {
    const auto row = gui_begin_hbox(build.ctx);
    const GuiValueChange slider = build_meter_box(build, volume, meter.levels);
    build.tooltip(slider, "Volume");
    build_clip_lamp(build, meter.clipped);
    return slider.value;
}

} // namespace wh
