/*
 * Draws the pitch-guide wheel and turns a point on it into a ring and a pitch class, with one
 * geometry for both, so that a click lands on the sector that is seen. The drawing looks up the
 * guide by pitch_guide_change_at_playhead, which the editor's build sets, and takes the hovered
 * notes that the editor stores. WheelPainter gathers shapes in the shared draw batch and flushes
 * them twice: first the sectors, whose canvas item then also takes the labels, and then the
 * outlines and the highlight above them.
 */
#include "window/pitch_guide_wheel.hpp"

#include "editing/editing.hpp"
#include "gui/text_line.hpp"
#include "window/arcs.hpp"
#include "window/my_gui.hpp"

#include <array>
#include <cmath>
#include <numbers>

using namespace godot;

namespace wh {
namespace {

// 30 degrees for each of the twelve. Angles grow clockwise because y points down on the screen,
// which puts the top at -90 degrees.
constexpr double sector_angle = 2 * std::numbers::pi / pitch_class_count;
constexpr double top_angle = -std::numbers::pi / 2;

constexpr int32_t white_key_font_size = 24;
constexpr int32_t black_key_font_size = 16;
constexpr int32_t root_sign_font_size = 26;
constexpr int32_t sign_font_size = 14;
constexpr float sign_lift = 2;
constexpr float out_of_scale_opacity = 0.5f;
constexpr TweenData highlight_fade{.key = TweenKey_Level, .from = 0.25f, .to = 1, .duration = 0.2f};

// The colour is a pointer to a member of Theme, so the table can be constant while the colour
// itself is read from the theme in use at each drawing.
struct Interval {
    const char* sign;
    const char* name;
    Color Theme::*color;
};

// Indexed by semitones above the root, so the order of the rows carries meaning.
constexpr std::array<Interval, pitch_class_count> intervals{{
    {"★", "Root", &Theme::color_pitch_guide_root},
    {"2🠋", "2🠋 (Minor 2nd)", &Theme::color_pitch_guide_minor},
    {"2🠉", "2🠉 (Major 2nd)", &Theme::color_pitch_guide_major},
    {"3🠋", "3🠋 (Minor 3rd)", &Theme::color_pitch_guide_minor},
    {"3🠉", "3🠉 (Major 3rd)", &Theme::color_pitch_guide_major},
    {"4", "4th", &Theme::cc_label_text_color},
    {"TT", "TT (Tritone)", &Theme::color_pitch_guide_tritone},
    {"5", "5th", &Theme::cc_label_text_color},
    {"6🠋", "6🠋 (Minor 6th)", &Theme::color_pitch_guide_minor},
    {"6🠉", "6🠉 (Major 6th)", &Theme::color_pitch_guide_major},
    {"7🠋", "7🠋 (Minor 7th)", &Theme::color_pitch_guide_minor},
    {"7🠉", "7🠉 (Major 7th)", &Theme::color_pitch_guide_major},
}};

// The middle of the sector, not its start: pitch class 3 gives -90 + 90 = 0 degrees, straight to
// the right.
double angle_of(int32_t pitch_class) {
    return top_angle + pitch_class * sector_angle;
}

// Made for a single drawing, since it holds references to the theme and the batch. It is filled by
// position, so the order of its fields matters.
struct WheelPainter {
    Wheel wheel;
    int64_t guide;
    const Theme& theme;
    DrawBatch& batch;
    RID parent;

    // Starts half a sector before the middle, so pitch class 0 spans -105 to -75 degrees.
    ArcBand sector(WheelRing ring, int32_t pitch_class) const {
        return {wheel.center, wheel.outer_radius(ring), ring.thickness,
                static_cast<float>(angle_of(pitch_class) - sector_angle / 2),
                static_cast<float>(sector_angle)};
    }

    Color sector_color(int32_t pitch_class, bool hovered) const {
        // Tested before the scale, because the root is a note of the scale too and would otherwise
        // get the ordinary colour. It looks the same whether hovered or not.
        if (pitch_guide_has_root(guide) && pitch_class == pitch_guide_root(guide)) {
            return theme.color_button_pressed;
        }
        if (pitch_guide_has_note(guide, pitch_class)) {
            return hovered ? theme.color_button_over : theme.color_button_background;
        }
        return hovered ? theme.color_off_button_over : theme.color_off_button_background;
    }

    void add_ring(WheelRing ring, std::optional<int32_t> hovered) const {
        for (int32_t pitch_class = 0; pitch_class < pitch_class_count; ++pitch_class) {
            // An empty `hovered` equals no pitch class, so no sector is lit.
            add_arc_ring(batch, sector(ring, pitch_class), sector_color(pitch_class, hovered == pitch_class));
        }
    }

    /// Centred in the sector, then raised by `lift`.
    void draw_label(const RID& item, WheelRing ring, int32_t pitch_class, const char* text, int32_t size,
                    Color color, float lift = 0) const {
        constexpr float box_width = 100;
        // Halfway through the ring's thickness: for a wheel of radius 150 that is 125 in the root
        // ring and 76 in the scale ring.
        const Vector2 middle = point_on_circle(wheel.center, wheel.outer_radius(ring) - ring.thickness / 2,
                                               static_cast<float>(angle_of(pitch_class)));
        // The text is centred in a box around the middle. Its baseline goes half the font size
        // below, less the lift: size 14 with lift 2 gives 5.
        const Vector2 baseline = middle + Vector2(-box_width / 2, static_cast<float>(size) / 2 - lift);
        gui_draw_text_line(item, *theme.font.ptr(), size, baseline, text, color,
                           {.width = box_width, .alignment = HORIZONTAL_ALIGNMENT_CENTER});
    }

    void draw_labels(const RID& item, int32_t pitch_class) const {
        // The root ring names each pitch class and fades those outside the scale, while the scale
        // ring has signs only for notes in it.
        const bool in_scale = pitch_guide_has_note(guide, pitch_class);
        Color color = theme.cc_label_text_color;
        color.a = in_scale ? color.a : out_of_scale_opacity;
        draw_label(item, root_ring, pitch_class, pitch_class_names[pitch_class],
                   is_black_key(pitch_class) ? black_key_font_size : white_key_font_size, color);
        if (in_scale) {
            const int32_t semitones = pitch_class_of(pitch_class - pitch_guide_root(guide));
            const Interval& interval = intervals[semitones];
            draw_label(item, scale_ring, pitch_class, interval.sign,
                       semitones == 0 ? root_sign_font_size : sign_font_size, theme.*interval.color,
                       sign_lift);
        }
    }

    void add_outlines() const {
        constexpr float line_width = 0.5f;
        for (const WheelRing ring : {root_ring, scale_ring}) {
            draw_circle_outline(batch, wheel.center, wheel.outer_radius(ring), gui_black, line_width);
            draw_circle_outline(batch, wheel.center, wheel.inner_radius(ring), gui_black, line_width);
        }
    }

    void add_highlight(int32_t pitch_class, float opacity) const {
        constexpr float line_width = 1.5f;
        // The opacity replaces the theme colour's own alpha.
        const Color color(theme.color_pitch_guide_over_note_on_stage, opacity);
        draw_arc_outline(batch, sector(root_ring, pitch_class), color, line_width);
    }

    /// Puts what has been added into a layer above those before it.
    RID flush() const {
        const RID item = gui_canvas_item_acquire(batch, parent);
        gui_batch_flush(batch, item);
        return item;
    }
};

} // namespace

bool Wheel::is_on(WheelRing ring, Vector2 point) const {
    // Both edges belong to the ring, and the space between the two rings belongs to neither.
    const float distance = (point - center).length();
    return distance >= inner_radius(ring) && distance <= outer_radius(ring);
}

int32_t Wheel::pitch_class_towards(Vector2 point) const {
    // Adding a half before the floor rounds to the nearest sector, and the wrap takes care of
    // negatives. A point at -120 degrees is -30 from the top, so -1 + 0.5 floors to -1 and becomes
    // 11. The distance plays no part, and even the centre yields a pitch class, so callers check
    // the ring with is_on.
    const double from_top = std::atan2(double{point.y - center.y}, double{point.x - center.x}) - top_angle;
    return pitch_class_of(saturating_floor(from_top / sector_angle + 0.5));
}

bool pitch_guide_wheel_hit_test(Vector2 point, Rect2 rect) {
    const Wheel wheel(rect);
    return point.distance_squared_to(wheel.center) <= wheel.radius * wheel.radius;
}

const char* interval_name(int32_t semitones) {
    // There is no range check here, so callers wrap the difference with pitch_class_of first.
    return intervals[semitones].name;
}

void MyGui::draw_pitch_guide_wheel(const Rect2& rect, const RID& parent) {
    // Looked up anew for each drawing. If the id finds no change, the global guide is shown.
    const PitchGuideChange* change = try_find<PitchGuideChange>(pitch_guide_change_at_playhead);
    const int64_t guide = change ? change->pitch_guide : model_state().global_pitch_guide;
    const WheelPainter painter{Wheel(rect), guide, theme_properties, draw_batch, parent};

    painter.add_ring(root_ring, root_ring_hovered_note);
    painter.add_ring(scale_ring, scale_ring_hovered_note);
    // Flushed before the labels, which are drawn straight onto this item and so end up over the
    // sectors.
    const RID rings = painter.flush();
    // Without a valid font the labels are left out, but the rings and outlines are still drawn.
    for (int32_t pitch_class = 0; theme_properties.font.is_valid() && pitch_class < pitch_class_count;
         ++pitch_class) {
        painter.draw_labels(rings, pitch_class);
    }
    painter.add_outlines();
    // Called before the tween is read, as this call is what starts the fade.
    if (const std::optional<int32_t> pitch_class = follow_pitch_class_on_stage()) {
        painter.add_highlight(*pitch_class,
                              tweens.get_tween_value(AnimObj_PitchGuideHighlight, TweenKey_Level, 1));
    }
    painter.flush();
}

/// The pitch class of the stage's row under the pointer. Its highlight fades in whenever it changes.
std::optional<int32_t> MyGui::follow_pitch_class_on_stage() {
    std::optional<int32_t> pitch_class;
    if (stage_node && gui_same_widget(*stage_node, gui_context.hovered) &&
        stage.hover_area == StageArea::NoteRows) {
        pitch_class = pitch_class_of(stage.hover_pitch);
    }
    // Moving from pitch 60 to 72 keeps the pitch class and does not restart the fade. Leaving the
    // rows stores an empty value below, so coming back to the same row fades it in again.
    if (pitch_class && pitch_class != wheel_stage_highlight_note) {
        tweens.start_tween(AnimObj_PitchGuideHighlight, highlight_fade);
    }
    wheel_stage_highlight_note = pitch_class;
    return pitch_class;
}

} // namespace wh
