/*
 * Paints the column of piano keys beside each shown group, and beneath the keys a labelled cell
 * for each controller lane. A short-lived KeyColumn is built per group and works purely by paint
 * order: backing, white keys, octave bars, then gaps and black keys on top, and text last. Shapes
 * are flushed into a canvas item before text is added to that same item. Keys take their colour
 * from the stage's hover state and from the group's key levels.
 */
#include "editing/editing.hpp"
#include "stage/layers.hpp"

using namespace godot;

namespace wh {
namespace {

constexpr Extent column_x{0, key_column_width};
constexpr Extent octave_bar_x{0, 8};
constexpr Extent white_key_x{octave_bar_x.to, key_column_width};
// Black keys stop short of the column's right edge, which leaves the gap line behind them visible
// there.
constexpr Extent black_key_x{octave_bar_x.to, 58};

constexpr float key_label_margin = 4;
constexpr float lane_label_margin = 2;

/// The labels of the keys fade in over this many pixels, once a row is taller than the text.
constexpr float key_label_fade_height = 4;

const char* lane_label(uint64_t controller) {
    struct Name {
        int64_t controller;
        const char* text;
    };
    constexpr std::array<Name, 5> names{
        {{-2, "Pressure"}, {-1, "Pitch"}, {1, "Mod Wheel"}, {11, "Expression"}, {64, "Sustain"}}};
    // The controller is unsigned, so the cast is what lets the negative entries of the table
    // match. A controller that isn't listed gets an empty label.
    const auto found = std::ranges::find(names, static_cast<int64_t>(controller), &Name::controller);
    return found == names.end() ? "" : found->text;
}

bool is_black(int32_t pitch) {
    return is_black_key(pitch_class_of(pitch));
}

/// The piano keys of one group, with the labels of its lanes under them.
class KeyColumn {
public:
    // Keeps references, so the frame and the group must outlive the column.
    KeyColumn(const StageFrame& frame, const GroupLayout& group)
        : frame_(frame), paint_(frame.paint), theme_(frame.theme), group_(group) {}

    void draw() const {
        const RID keys_canvas_item = paint_.new_item();
        draw_backing();
        for_each_lane([&](const MemberLayout&, const LaneLayout& lane) {
            paint_.horizontal_line(column_x, lane.y.to, gui_black);
        });
        // All white keys come before any black key, because a white key reaches under its
        // neighbours and would otherwise cover half of a black one.
        for_each_key([&](int32_t pitch) { draw_white_key(pitch); });
        draw_octave_bars();
        for_each_key([&](int32_t pitch) { draw_gap_and_black_key(pitch); });
        // Flushed before the lane labels, which flush their own coloured cells into separate
        // items.
        paint_.flush(keys_canvas_item);
        draw_key_labels(keys_canvas_item);
        for_each_lane(
            [&](const MemberLayout& member, const LaneLayout& lane) { draw_lane_label(member, lane); });
    }

private:
    /// From the top.
    void for_each_key(auto visit) const {
        for (int32_t pitch = group_.highest_key(); pitch >= group_.lowest_key(); --pitch) {
            visit(pitch);
        }
    }

    void for_each_lane(auto visit) const {
        for (const MemberLayout& member : group_.members) {
            for (const LaneLayout& lane : member.lanes) {
                visit(member, lane);
            }
        }
    }

    /// A white key reaches half-way under each black neighbour.
    Extent y_of_key(int32_t pitch) const {
        // With rows 20 pixels high, a white key between two black ones is 40 high. A black key has
        // no black neighbour and keeps its plain row, and a neighbour outside the group adds
        // nothing.
        const auto reach_under = [&](int32_t neighbour) {
            return group_.shows(neighbour) && is_black(neighbour) ? group_.row_height / 2 : 0;
        };
        const Extent row = group_.row_of(pitch);
        return {row.from - reach_under(pitch + 1), row.to + reach_under(pitch - 1)};
    }

    Color key_color(int32_t pitch, const Color& idle, const Color& hovered) const {
        const Stage& stage = frame_.stage;
        // The group is compared too, since several groups can show the same pitch.
        const bool under_pointer = stage.hover_area == StageArea::NoteRows &&
                                   stage.hover_group == group_.group->id && stage.hover_pitch == pitch;
        // The key level is blended in last: at 0 the idle or hover colour stays as it is, and at 1
        // the play colour hides it.
        return (under_pointer ? hovered : idle).lerp(theme_.play_fade_color, group_.group->key_level[pitch]);
    }

    void draw_backing() const {
        // The shadow starts at the column's right edge and falls onto the stage, beside both rows
        // and lanes.
        paint_.gradient_across(Extent::starting(column_x.to, stage_shadow_width), group_.rows_and_lanes(),
                               stage_shadow_color, gui_transparent);
        paint_.quad(column_x, group_.rows, gui_white);
        paint_.quad(column_x, group_.lanes(), theme_.cc_label_background_color);
    }

    void draw_white_key(int32_t pitch) const {
        if (!is_black(pitch)) {
            paint_.quad(white_key_x, y_of_key(pitch),
                        key_color(pitch, gui_white, theme_.piano_key_hover_white_key_color));
        }
    }

    void draw_octave_bars() const {
        // Each pass paints one octave's bar and then jumps below it. From 67, which is note 7 of
        // its octave, the bar ends at 60 and the next starts at 59. If the group ends at 62 the
        // bar is cut there, and the next top, 61, ends the loop.
        for (int32_t top = group_.highest_key(); top >= group_.lowest_key();) {
            const NoteAndOctave key = pitch_to_note_and_octave(top);
            const int32_t bottom = std::max(top - key.note, group_.lowest_key());
            // The shift by one gives octave -1 the first colour.
            paint_.quad(octave_bar_x, {group_.row_of(top).from, group_.row_of(bottom).to},
                        theme_.octave_bar_colors[key.octave + 1]);
            top = bottom - 1;
        }
    }

    /// The gap between two white keys lies behind the middle of the black key between them, if there is one.
    void draw_gap_and_black_key(int32_t pitch) const {
        const Extent row = group_.row_of(pitch);
        if (is_black(pitch)) {
            // Drawn across the full width of the white keys first; the black key then covers all
            // but its right end.
            paint_.horizontal_line(white_key_x, row.centre(), theme_.piano_key_gap_color);
            paint_.quad(black_key_x, row,
                        key_color(pitch, gui_black, theme_.piano_key_hover_black_key_color));
        } else if (group_.shows(pitch + 1) && !is_black(pitch + 1)) {
            paint_.horizontal_line(white_key_x, row.from, theme_.piano_key_gap_color);
        }
    }

    void draw_key_labels(const RID& item) const {
        // With text 12 pixels high, a row of 14 gives 0.5 and one of 16 or more gives full
        // strength. At 12 or below the labels are skipped altogether.
        const float alpha =
            std::min((group_.row_height - paint_.font_height()) / key_label_fade_height, 1.0f);
        if (alpha <= 0) {
            return;
        }
        for_each_key([&](int32_t pitch) {
            const Extent x = is_black(pitch) ? black_key_x : white_key_x;
            const Color& color =
                is_black(pitch) ? theme_.piano_key_black_key_label : theme_.piano_key_white_key_label;
            // Centring on y_of_key instead of the row places the text within the whole visible
            // height given to the key.
            paint_.label(item, {x.from, x.to - key_label_margin}, y_of_key(pitch), HORIZONTAL_ALIGNMENT_RIGHT,
                         pitch_class_names[pitch_class_of(pitch)], Color(color, alpha));
        });
    }

    void draw_lane_label(const MemberLayout& member, const LaneLayout& lane) const {
        if (!paint_.shows(column_x, lane.y)) {
            return;
        }
        const bool in_instrument_color = model_state().all_selectable;
        // Each label has its own item, clipped to the lane area, so a name too long for its cell
        // can't run onto the stage.
        const RID item = paint_.new_item_clipped_to(column_x, group_.lanes());
        if (in_instrument_color) {
            paint_.quad(column_x, lane.y, event_color(member.hue, Emphasis::Normal));
            // The coloured cell has to be in the item before the text, or it would cover the
            // label.
            paint_.flush(item);
        }
        paint_.text(item, {column_x.from + lane_label_margin, lane.y.to - lane_label_margin},
                    lane_label(lane.graph->controller),
                    in_instrument_color ? gui_black : theme_.cc_label_text_color);
    }

    const StageFrame& frame_;
    const StagePainter& paint_;
    const Theme& theme_;
    const GroupLayout& group_;
};

} // namespace

void stage_draw_key_columns(const StageFrame& frame) {
    for (const GroupLayout& group : frame.layout.groups) {
        if (frame.shows(group)) {
            KeyColumn(frame, group).draw();
        }
    }
}

} // namespace wh
