/*
 * Draws the ruled lines of the stage: horizontal ones through the pitch rows of each shown group
 * and vertical ones on the beats. The row pass cuts the page at its pitch guide changes and rules
 * each stretch with the guide in force there, starting from the global one. The beat pass has two
 * halves: beat_lines_in works out positions and bar starts from a layout, and stage_beat_lines
 * paints the list held by the frame. Both passes take their strong and weak colours from
 * line_colors, so they fade together with the zoom.
 */
#include "editing/editing.hpp"
#include "stage/layers.hpp"

using namespace godot;

namespace wh {
namespace {

/// The zoom levels between which the fine lines fade in.
constexpr Extent fade_in_zooms{-6, -3};

/// Beats closer than this many pixels get no lines. No zoom of the editor's own comes near it.
constexpr float least_beat_width = 1;

/// The lines of the bass and treble staves.
constexpr std::array<int32_t, 10> staff_pitches{43, 47, 50, 53, 57, 64, 67, 71, 74, 77};

const Color unguided_highlight_color{0, 0, 1, 0.5f};

struct LineColors {
    Color strong;
    Color weak;
};

LineColors line_colors(const StageFrame& frame) {
    const Theme& theme = frame.theme;
    // Runs from 0 at zoom -6 to 1 at zoom -3, so zoom -4.5 gives 0.5. The weak lines vanish at 0,
    // while the strong ones change colour and remain.
    const float grid_fade =
        std::clamp((frame.layout.view.zoom - fade_in_zooms.from) / fade_in_zooms.size(), 0.0f, 1.0f);
    return {theme.grid_line_zoomed_out_color.lerp(theme.grid_line_color, grid_fade),
            Color(theme.grid_line_sub_color, theme.grid_line_sub_color.a * grid_fade)};
}

/// The colour of the line through a pitch's row, if it has one.
std::optional<Color> row_line_color(const StageFrame& frame, const LineColors& colors, int64_t guide,
                                    int32_t pitch) {
    const int32_t pitch_class = pitch_class_of(pitch);
    const bool guided = guide != no_pitch_guide;
    // Tested before the guide and the black keys, so a hovered pitch class gets its line even in
    // rows that otherwise have none.
    if (frame.window.wheel_hovered_pitch_class() == pitch_class) {
        return guided ? frame.theme.color_pitch_guide_over_stage_on_note : unguided_highlight_color;
    }
    if (guided ? !pitch_guide_has_note(guide, pitch) : is_black_key(pitch_class)) {
        return std::nullopt;
    }
    // The binary search needs staff_pitches in ascending order. Without a guide, 64 is strong, 65
    // is weak and 66, a black key, has already returned without a line.
    const bool strong = guided ? pitch_guide_has_root(guide) && pitch_guide_root(guide) == pitch_class
                               : std::ranges::binary_search(staff_pitches, pitch);
    return strong ? colors.strong : colors.weak;
}

// The member being edited decides for the whole group; a group without one counts as pitched.
bool is_percussion(const GroupLayout& group) {
    const MemberLayout* editing = group.editing_member();
    return editing && editing->instrument->soundfont_bank == percussion_bank;
}

/// The rows of every group, over a stretch with one pitch guide.
void stage_pitch_rows(const StageFrame& frame, int64_t guide, Extent x) {
    x = x.within(frame.layout.full_x).within(frame.paint.all_x());
    // Written as a negation so that a NaN width is rejected along with empty stretches.
    if (!(x.size() > 0)) {
        return;
    }
    const LineColors colors = line_colors(frame);
    for (const GroupLayout& group : frame.layout.groups) {
        if (!frame.shows(group)) {
            continue;
        }
        const bool percussion = is_percussion(group);
        for (int32_t pitch = group.lowest_key(); pitch <= group.highest_key(); ++pitch) {
            const Extent row = group.row_of(pitch);
            if (percussion) {
                // Percussion lines run along the tops of rows instead of through their centres,
                // and the row at high_pitch gets none.
                if (pitch < group.high_pitch) {
                    frame.paint.horizontal_line(x, row.from, colors.weak);
                }
            } else if (const std::optional<Color> color = row_line_color(frame, colors, guide, pitch)) {
                frame.paint.horizontal_line(x, row.centre(), *color);
            }
        }
    }
}

} // namespace

void stage_draw_pitch_rows(const StageFrame& frame) {
    int64_t guide = model_state().global_pitch_guide;
    float from = frame.layout.full_x.from;
    // Each change closes the stretch before it, so the old guide is drawn before the new one is
    // taken over. The changes must be in song order; two at one position leave an empty stretch,
    // which draws nothing.
    for (const PitchGuideChange& change : frame.layout.page->pitch_guide_changes) {
        const float to = frame.layout.view.x_of(change.song_pos);
        stage_pitch_rows(frame, guide, {from, to});
        guide = change.pitch_guide;
        from = to;
    }
    stage_pitch_rows(frame, guide, {from, frame.layout.full_x.to});
}

std::vector<BeatLine> beat_lines_in(const StageLayout& layout, Extent x) {
    const int64_t beat = usable_ticks_per_beat();
    const float beat_width = layout.view.width_of(beat);
    std::vector<BeatLine> lines;
    // This also keeps a zero or NaN beat width out of the division below.
    if (model_state().ticks_per_beat <= 0 || !(beat_width >= least_beat_width)) {
        return lines;
    }
    // Neither end of the page gets a line.
    const TickRange page = full_range_of(*layout.page);
    const int64_t after = std::max(page.first, layout.view.song_pos_at(x.from));
    // The first beat strictly after the start: with 480 ticks to a beat, both 960 and 1000 lead to
    // 1440.
    int64_t song_pos = saturating_mul(saturating_add(floor_div(after, beat), 1), beat);
    int64_t next_bar = lowest_int64;
    // The count bounds the loop by the width of x, however long the page is: 300 pixels at 100 per
    // beat allow 4 lines.
    for (auto beats_left = saturating_cast<int64_t>(x.size() / beat_width + 1);
         beats_left > 0 && song_pos < page.last; --beats_left) {
        bool starts_bar = false;
        // The bar is looked up again only once the next bar line is reached. A 4-beat bar starting
        // at 1920 with 480-tick beats spares the lookup until 3840. The initial lowest value
        // forces one for the first beat.
        if (song_pos >= next_bar) {
            const BarBeat bar = bar_beat_at(song_pos, layout.page->id);
            starts_bar = bar.bar_start == song_pos;
            next_bar = saturating_add(bar.bar_start, bar.num * beat);
        }
        lines.push_back({layout.view.x_of(song_pos), starts_bar});
        song_pos = saturating_add(song_pos, beat);
    }
    return lines;
}

void stage_beat_lines(const StageFrame& frame, Extent x, Extent y) {
    const LineColors colors = line_colors(frame);
    for (const BeatLine& line : frame.beat_lines) {
        // Lines exactly on either end of x are left out.
        if (x.from < line.x && line.x < x.to) {
            frame.paint.vertical_line(line.x, y, line.starts_bar ? colors.strong : colors.weak);
        }
    }
}

} // namespace wh
