/*
 * Draws the stage through a test engine and checks the picture by reading back the vertices and
 * texts that the engine was handed, with no stored images. The fixture first gives the theme's
 * colours distinct values, so a colour found at a point names the part drawn there. Tests then
 * change the song, the view or the pointer and sample again. Sampling draws first, so it sees the
 * state as it is at that moment, and the order of edits, moves and samples within a test matters.
 */
#include "stage/fixture.hpp"
#include "stage/painter.hpp"
#include "stage/tag_rows.hpp"

namespace godot {

// Lies in namespace `godot` because GoogleTest finds `PrintTo` by argument-dependent lookup;
// elsewhere a failed comparison would not print the colour's parts.
void PrintTo(const Color& color, std::ostream* out) {
    *out << '(' << color.r << ", " << color.g << ", " << color.b << ", " << color.a << ')';
}

} // namespace godot

namespace wh::test {
namespace {

using godot::Color;
using testing::IsSupersetOf;

const Color black(0, 0, 0);
const Color white(1, 1, 1);
const Color create_color(0, 0, 1, 0.2f);

// Compares approximately, since the conversion from HSV to RGB rounds.
MATCHER_P3(HasHsv, hue, saturation, value, "") {
    return arg.is_equal_approx(Color::from_hsv(hue, saturation, value));
}

/// Every colour of the theme is a different one, so a colour tells which part was drawn.
struct Picture : StageTest {
    // Red rises by 1/128 for each colour while green and blue stay put: the first gets 1/128, the
    // second 2/128. These steps are exact in binary, so tests may compare theme colours with `==`.
    // Properties of other types pass through unchanged.
    Picture() {
        float red = 0;
        const auto give_colors = [&]<class T>(T& property) {
            if constexpr (std::same_as<T, Color>) {
                property = Color(red += 1.0f / 128, 0.5f, 0.25f);
            }
        };
#define WH_THEME_PROPERTY(name, type) give_colors(theme.name);
// `for_each` takes a copy of the lambda, but the copy still refers to the same `red`, so the count
// runs on through arrays and no colour repeats.
#define WH_THEME_ARRAY(name, ...) std::ranges::for_each(theme.name, give_colors);
#include "stage/theme.def"
    }

    /// The colour of the topmost triangle at a stage-local point, as of its first corner.
    Color color_at(Vector2 point) {
        // Stage-local points become the engine's by adding `rect.position`; the fraction of a
        // pixel keeps the sample off edges that lie on whole pixels.
        draw();
        point += rect.position + Vector2(0.3f, 0.4f);
        const std::vector<host::Vertex> vertices = engine.drawn_vertices();
        // Walks back from the last triangle, since what is drawn later lies on top. The first hit
        // is returned unblended, so a translucent part shows its own colour and alpha.
        for (size_t end = vertices.size(); end > 0; end -= 3) {
            // The sign of the cross product tells on which side of an edge the point lies. `from`
            // and `to` count corners back from `end`, so 3 is the triangle's first corner.
            const auto side = [&](size_t from, size_t to) {
                const Vector2 start = vertices[end - from].position;
                return (vertices[end - to].position - start).cross(point - start);
            };
            // The point is inside when the three sides agree in sign, whichever way the triangle
            // winds: 2, 5, 9 passes and -1, 5, 9 does not. Three zeros, from a triangle without
            // area, make both tests true and so fail.
            const auto [least, most] = std::minmax({side(1, 2), side(2, 3), side(3, 1)});
            if ((least >= 0) != (most <= 0) && least * most >= 0) {
                return vertices[end - 3].color;
            }
        }
        // Nothing covers the point. Being fully transparent, this differs from the opaque colours
        // that the constructor gives.
        return Color(0, 0, 0, 0);
    }

    /// Beside the grid's lines.
    Color cell_color(int64_t song_pos, int64_t pitch) {
        return color_at(at(song_pos, pitch) + Vector2(5, 3));
    }

    /// A character for each place: '|' for a strong line, ':' for a weak one, '*' for a highlight.
    std::string lines_at(int64_t first, int64_t last, auto point_of) {
        // Both ends are included, so pitches 60 to 72 give 13 characters, the first for pitch 60.
        std::string lines;
        for (int64_t place = first; place <= last; ++place) {
            const Color color = color_at(point_of(place));
            lines += color.is_equal_approx(theme.grid_line_color)          ? '|'
                     : color == theme.grid_line_sub_color                  ? ':'
                     : color == theme.color_pitch_guide_over_stage_on_note ? '*'
                                                                           : ' ';
        }
        return lines;
    }
    // `from_centre` moves the samples down by that many pixels; -8 reaches the line between a row
    // and the one above it.
    std::string lines_of_octave(int64_t song_pos, float from_centre = 0) {
        return lines_at(60, 72, [&](int64_t pitch) { return at(song_pos, pitch) + Vector2(0, from_centre); });
    }
    std::string lines_of_beats(int64_t first, int64_t last) {
        // `at` does not follow a panned view, so this adds how far the translation has moved from
        // (`tick_zero_x`, `rows_top`).
        const Vector2 panned = translation() - Vector2(tick_zero_x, rows_top);
        return lines_at(first, last, [&](int64_t beat) { return at(beat * 192, 61) + panned; });
    }

    /// The colour of each pixel of a stage-local region, row by row, as the triangles over a point near its
    /// centre blend there. Each triangle counts with the colour of its first corner.
    std::vector<Color> pixels_of(godot::Rect2i region) {
        draw();
        const godot::Rect2 within(rect.position + Vector2(region.position.x, region.position.y),
                                  Vector2(region.size.x, region.size.y));
        // Keeps only the triangles whose bounds meet the region, borders included, because the
        // loop below tries each of them at every pixel: 13,600 times for 170 by 80. Their order
        // must stay as drawn, since blending depends on it.
        std::vector<host::Vertex> vertices;
        const std::vector<host::Vertex> drawn = engine.drawn_vertices();
        for (size_t first = 0; first < drawn.size(); first += 3) {
            godot::Rect2 bounds(drawn[first].position, {});
            bounds = bounds.expand(drawn[first + 1].position).expand(drawn[first + 2].position);
            if (bounds.intersects(within, true)) {
                vertices.insert(vertices.end(), &drawn[first], &drawn[first + 3]);
            }
        }
        std::vector<Color> pixels;
        for (int32_t y = region.position.y; y < region.position.y + region.size.y; ++y) {
            for (int32_t x = region.position.x; x < region.position.x + region.size.x; ++x) {
                // Off the centre, so as to lie on no diagonal of a quad between whole pixels.
                const Vector2 point = rect.position + Vector2(x, y) + Vector2(0.513f, 0.529f);
                // A default `Color` is opaque black, which the triangles are then blended over
                // from the lowest up.
                Color seen;
                for (size_t first = 0; first < vertices.size(); first += 3) {
                    const auto side = [&](size_t from, size_t to) {
                        const Vector2 start = vertices[first + from].position;
                        return (vertices[first + to].position - start).cross(point - start);
                    };
                    const auto [least, most] = std::minmax({side(0, 1), side(1, 2), side(2, 0)});
                    if (least >= 0 || most <= 0) {
                        const Color& over = vertices[first].color;
                        seen = over * over.a + seen * (1 - over.a);
                    }
                }
                pixels.push_back(seen);
            }
        }
        return pixels;
    }

    std::vector<std::string> texts() {
        draw();
        return engine.drawn_texts();
    }

    // Refers to the window's own look, so colours written here are those the stage draws with. It
    // is bound before the constructor's body runs, which already writes through it.
    Theme& theme = window.look;
};

TEST_F(Picture, EachAreaHasItsColor) {
    Page_intro_length_set(page, 96);
    Page_outro_length_set(page, 192);
    add_controller_lane(instrument, 1);
    add_tempo(384);
    // Pitches 71 and 72 lie on either side of an octave's start, hence bars 71 / 12 = 5 and 72 /
    // 12 = 6.
    const std::pair<Vector2, Color> cases[] = {
        {{600, 80}, theme.page_background_color},
        {at(500, 61), theme.grid_color},
        {at(-48, 61), theme.grid_intro_color},
        {at(3100, 61), theme.grid_outro_color},
        {{x_of(-96) - 5, 40}, theme.intro_outro_tab_color},
        {in_lane(500, 64), theme.cc_row_background_color},
        {{610, rows_bottom}, theme.cc_row_edge_color},
        {{610, rows_bottom + 1}, theme.cc_row_gutter_color},
        {in_row(1000, TagRow::Tempo), theme.cc_row_background_color},
        {in_row(1000, TagRow::TimeSignature), theme.page_background_color},
        {in_row(400, TagRow::Tempo), theme.tempo_time_sig_tag_color},
        {{x_of(0) + 2, 500}, theme.playhead_color},
        {{50, rows_bottom + 50}, theme.cc_label_background_color},
        {{30, at(0, 60).y}, white},
        {{30, at(0, 61).y}, black},
        {{80, at(0, 61).y}, theme.piano_key_gap_color},
        {{80, at(0, 64).y - 8}, theme.piano_key_gap_color},
        {{4, at(0, 71).y}, theme.octave_bar_colors[5]},
        {{4, at(0, 72).y}, theme.octave_bar_colors[6]},
    };
    for (const auto& [point, color] : cases) {
        EXPECT_EQ(color_at(point), color) << "at " << point.x << ", " << point.y;
    }
    // With no page being edited, two triangles remain, which is one rectangle.
    editing_page_set_wrapped(0);
    draw();
    EXPECT_EQ(engine.drawn_vertices().size(), 6) << "the background alone";
}

TEST_F(Picture, PitchLinesFollowTheStaffOrTheGuideInForce) {
    const int64_t d_major_chord = pitch_guide_with_scale(pitch_guide_with_root(1, 2), {0, 4, 7});
    page_create_pitch_guide_change(editing_page(), 768, d_major_chord);
    // Before the change at 768 the staff holds: strong lines at E, G and B (64, 67, 71), weak ones
    // at the other white keys.
    EXPECT_EQ(lines_of_octave(700), ": : |: | : |:");
    // Root 2 with steps 0, 4 and 7 gives D, F sharp and A: strong at 62, the root, and weak at 66
    // and 69.
    EXPECT_EQ(lines_of_octave(800), "  |   :  :   ");
    window.wheel_hover = 1;
    EXPECT_EQ(lines_of_octave(800), " *|   :  :   ");

    // For percussion the lines move from the rows' centres to the edges between rows, and the
    // guide no longer shows.
    Instrument_soundfont_bank_set(instrument, percussion_bank);
    EXPECT_EQ(lines_of_octave(800), "             ");
    EXPECT_EQ(lines_of_octave(800, -8), ":::::::::::::");
}

TEST_F(Picture, BarLinesFollowTheMetreWhereverTheViewBegins) {
    Page_intro_length_set(page, 192);
    Player_playhead_start_ticks_set(100);
    page_create_time_signature_change(editing_page(), 1000, 3, 4);
    // The first character is beat -1, in the intro. The change at 1000 falls inside the second
    // bar, which still runs its four beats to 1536 (beat 8); from there a strong line comes every
    // three beats, at 11 and 14.
    EXPECT_EQ(lines_of_beats(-1, 16), " |:::|:::|::|::|: ");
    PanZoom_view_matrix_translation_set({-600, rows_top});
    // The same characters as the end of the string above, now that the view begins further on.
    EXPECT_EQ(lines_of_beats(10, 16), ":|::|: ");
}

TEST_F(Picture, ANoteShowsItsVelocityItsStateAndItsOverlaps) {
    const EntityId loud = add_note(384, 60, 192, 127);
    // Overlaps the first note from 480 to 576, so ticks 400, 500 and 600 sample the first note
    // alone, the overlap mark and the second note alone.
    add_note(480, 60, 192, 0);
    EXPECT_THAT(cell_color(400, 60), HasHsv(0, 0.51f, 0.95f));
    EXPECT_EQ(cell_color(500, 60), Color(1, 0, 1, 0.75f));
    EXPECT_THAT(cell_color(600, 60), HasHsv(0.7f, 0.51f, 0.95f));
    EXPECT_EQ(color_at(at(384, 60)), black);

    move(at(420, 60));
    EXPECT_THAT(cell_color(400, 60), HasHsv(0, 0.3f, 1));
    click(at(420, 60));
    EXPECT_THAT(cell_color(400, 60), HasHsv(0, 0.15f, 1));

    find_note(loud)->play_fade = 1;
    find_note(loud)->grow_fade = 1;
    EXPECT_TRUE(color_at(at(384, 60) - Vector2(5, 0)).is_equal_approx(theme.play_fade_color));
}

TEST_F(Picture, ALaterNoteCoversAnEarlierOneOnlyWhereItLies) {
    add_note(384, 60, 192, 127);
    add_note(480, 60, 48, 0);
    const Color first = Color::from_hsv(0, 0.51f, 0.95f);
    std::string row;
    // One sample a pixel, at 2.4 ticks a pixel: tick 384 lies at x = 360, 480 at 400, 528 at 420
    // and 576 at 440. One pixel more on each side shows that nothing spills over.
    for (float x = 359; x <= 441; ++x) {
        const Color color = color_at({x, at(0, 60).y});
        row += color == black                   ? 'k'
               : color == Color(1, 0, 1, 0.75f) ? 'm'
               : color.is_equal_approx(first)   ? 'a'
                                                : '.';
    }
    // Rim, colour, the later note under its overlap mark, its rim, the earlier note's rest, its rim.
    EXPECT_EQ(row, ".k" + std::string(39, 'a') + std::string(20, 'm') + "k" + std::string(19, 'a') + "k.");
}

TEST_F(Picture, RowsOfNotesLookAsTheirNotesDrawnOneByOne) {
    // Notes of one to a dozen pixels, overlapping within their rows, two of them sounding; their edges lie
    // off the pixels' centres, so that either way of drawing them covers the same pixels.
    PanZoom_view_matrix_translation_set({tick_zero_x + 0.1f, rows_top});
    uint32_t seed = 7;
    // A small generator with a fixed seed, so each run draws the same numbers. The unsigned
    // product wraps by definition, and the division takes the higher bits, which vary better than
    // the low ones.
    const auto next = [&](uint32_t below) { return (seed = seed * 1103515245 + 12345) / 65536 % below; };
    for (int index = 0; index < 60; ++index) {
        const EntityId note = add_note(next(360), 58 + next(5), 3 + next(30), next(128));
        // Indexes 0, 25 and 50 sound, at half their fade.
        find_note(note)->play_fade = index % 25 == 0 ? 0.5f : 0;
    }
    // Five rows of 16 pixels, pitches 62 down to 58, make the height of 80. The last possible note
    // ends at tick 359 + 32 = 391, about 163 pixels in, so the width of 170 holds them all.
    const godot::Rect2i region(static_cast<int32_t>(x_of(0)) - 2, static_cast<int32_t>(at(0, 62).y) - 8, 170,
                               80);
    const std::vector<Color> merged = pixels_of(region);
    // Too many rows to be merged: each note is drawn over those before it.
    find_stage_group(group)->y_midi_note_begin = -1000;
    const std::vector<Color> one_by_one = pixels_of(region);
    ASSERT_EQ(merged.size(), one_by_one.size());
    // Also on the lines between rows, where an overlap mark and a later note of the row above meet.
    int differing = 0;
    // Counts the differing pixels, so that a failure gives one number instead of a message for
    // each pixel. Blending in another order of steps may round differently, hence the approximate
    // comparison.
    for (size_t index = 0; index < merged.size(); ++index) {
        differing += merged[index].is_equal_approx(one_by_one[index]) ? 0 : 1;
    }
    EXPECT_EQ(differing, 0);
}

TEST_F(Picture, AnOverlapMarkCoversTheLineAboveItsRow) {
    add_note(384, 61, 192, 127);
    add_note(400, 60, 192, 127);
    add_note(480, 60, 192, 127);
    const Vector2 line_above = at(500, 60) - Vector2(0, 8);
    EXPECT_EQ(color_at(line_above), Color(1, 0, 1, 0.75f));
    // 20 pixels are 48 ticks, so this samples tick 452, before the overlap begins at 480, where
    // the rim shows.
    EXPECT_EQ(color_at(line_above - Vector2(20, 0)), black);
}

TEST_F(Picture, OtherInstrumentsAreMutedUntilAllAreSelectable) {
    add_note(384, 60, 192, 100, add_instrument(false));
    EXPECT_EQ(color_at(at(550, 60) - Vector2(0, 6)), theme.other_track_begin_color);
    move({50, at(0, 60).y});
    EXPECT_EQ(color_at(at(550, 60) - Vector2(0, 6)), theme.other_track_begin_key_hovered_color);
    EXPECT_EQ(color_at(pointer), theme.piano_key_hover_white_key_color);

    move({});
    all_selectable_set_wrapped(true);
    EXPECT_THAT(cell_color(400, 60), HasHsv(0.5f, 0.51f, 0.95f));
}

TEST_F(Picture, WhatStartsOutsideTheViewAndReachesInIsDrawn) {
    const EntityId lane = add_controller_lane(instrument, 1);
    add_change(lane, -9000, 64);
    add_change(lane, 9000, 20);
    const EntityId long_note = add_note(-9000, 60, 100, 127);
    // Starts nearer to the view than the long note but ends before it, so the last note to start
    // before the view is not the one that reaches in.
    add_note(-8000, 62);
    // Created ahead of the note at 384 though it lies later, beyond the view; the one in view must
    // still show.
    instrument_contents_create_recording_note(row(), 8000, 64, 192, 127);
    instrument_contents_create_recording_note(row(), 384, 64, 192, 127);
    EXPECT_EQ(cell_color(400, 60), theme.grid_color);
    Note_length_set(long_note, 10000);
    EXPECT_THAT(cell_color(400, 60), HasHsv(0, 0.51f, 0.95f));
    EXPECT_THAT(cell_color(400, 64), HasHsv(0, 0.51f, 0.95f));
    EXPECT_EQ(color_at(in_lane(400, 64)), theme.cc_row_connecting_line_color);
}

TEST_F(Picture, NothingReachesBeyondTheStage) {
    const EntityId lane = add_controller_lane(instrument, 1);
    add_change(lane, 4080, 64);
    add_note(4000, 60, 192);
    add_note(4000, 62, 192, 100, add_instrument(false));
    gui_batch_begin_pass(batch);
    stage_draw(stage, window, rect, batch, engine.canvas().root());
    for (const host::Canvas::Layer& layer : engine.canvas().layers()) {
        // Stops the test if a layer has no clip, since the next line dereferences it. A clip that
        // its intersection with `rect` leaves unchanged lies wholly within the stage.
        ASSERT_TRUE(layer.clip);
        EXPECT_EQ(layer.clip->intersection(rect), *layer.clip);
    }
}

TEST_F(Picture, AGroupsEdgeWarnsOfNotesBeyondIt) {
    const Vector2 top(610, rows_top);
    EXPECT_EQ(color_at(top), theme.grid_color);
    move(top);
    EXPECT_EQ(color_at(top), theme.boundary_highlight_color);
    // One pitch above the group's highest key; lowering the note to 90 below puts it back inside
    // and clears the warning.
    const EntityId high = add_note(0, 91);
    EXPECT_EQ(color_at(top), theme.boundary_highlight_error_color);
    move({});
    EXPECT_EQ(color_at(top), theme.boundary_error_color);
    Note_pitch_set(high, 90);
    EXPECT_EQ(color_at(top), theme.grid_color);
}

TEST_F(Picture, PreviewsShowWhatAPressOrAPasteWouldMake) {
    add_controller_lane(instrument, 1);
    const EntityId second_lane = add_controller_lane(instrument, 11);
    stage_tag_row_open(stage, TagRow::Tempo);
    // Drops the row's opening animation, so the row is sampled fully open.
    stage.anims.clear();
    for (const Vector2 where : {at(388, 61), in_lane(388, 64), in_row(400, TagRow::Tempo)}) {
        move(where);
        EXPECT_EQ(color_at(where), create_color);
    }

    // Cuts a note at 0, a controller change at 96 and a tempo at 192. With the pointer at 780 the
    // paste starts at 768, so they are expected from 768, 864 and 960, each keeping its distance
    // from the first.
    add_selected_note(0, 61);
    ControlChangeGraphContents_selected_changes_append(second_lane, page, add_change(second_lane, 96, 64));
    Page_selected_tempo_changes_append(page, add_tempo(192));
    cut();
    move({x_of(780), 85});
    stage.drag_paste_preview = true;
    for (const Vector2 where :
         {at(790, 61), in_lane(864, 64) + Vector2(0, 160), in_row(1000, TagRow::Tempo)}) {
        EXPECT_EQ(color_at(where), theme.drag_paste_color);
    }
}

TEST_F(Picture, TheVelocityOverlayOpensUpwardsUnderTheNotesAndHandles) {
    add_selected_note(384, 60, 192);
    mouse_tool_set_wrapped(WH_MouseToolType_EditVelocity);
    const float bottom = at(0, 60).y + 8;
    // The overlay spans 350 pixels for velocities up to 127, so velocity 100 has its handle about
    // 276 pixels above the row's lower edge.
    const Vector2 handle(x_of(384), bottom - 350.0f * 100 / 127);
    EXPECT_EQ(color_at({x_of(480), bottom - 340}), theme.velocity_box_inner_color);
    EXPECT_EQ(color_at({x_of(600), bottom - 340}), theme.velocity_box_outer_color);
    EXPECT_NEAR(cell_color(400, 60).get_s(), 0.15f, 1e-4);
    EXPECT_EQ(color_at(handle), theme.velocity_grabber_color);
    move(handle);
    EXPECT_EQ(color_at(handle), theme.velocity_grabber_hovered_color);

    // Halfway through the animation the overlay has 0.875 of its height, 306.25 pixels: 300 is
    // inside it and 310 just above, where the outer colour has faded in to the same 0.875.
    stage.anims[Stage::AnimId::VelocityOverlay] = {.progress = 0.5f};
    EXPECT_EQ(color_at({x_of(480), bottom - 300}), theme.velocity_box_inner_color);
    EXPECT_EQ(color_at({x_of(480), bottom - 310}), Color(theme.velocity_box_outer_color, 0.875f));
}

TEST_F(Picture, TagsLanesAndTallKeysAreLabelled) {
    add_controller_lane(instrument, pitch_wheel_controller);
    add_controller_lane(instrument, 64);
    add_tempo(0, 133.33333f);
    add_tempo(384, 120);
    page_create_time_signature_change(editing_page(), 0, 7, 8);
    page_create_pitch_guide_change(editing_page(), 0, no_pitch_guide);
    window.edited_change = page_create_pitch_guide_change(editing_page(), 384, pitch_guide_with_root(1, 2));
    pitch_guide_editor_active_set(true);
    // Tempos show at most three decimals and no trailing zeros, an absent guide shows as dashes,
    // and the guide being edited carries the pencil.
    EXPECT_THAT(texts(), ElementsAre("133.333", "120", "7/8", "--", "D✎", "Pitch", "Sustain"));

    PanZoom_zoom_set(3);
    EXPECT_THAT(texts(), IsSupersetOf({"C", "C♯/D♭"}));
}

TEST_F(Picture, ThePaintersTextsLieWhereTheyWereMeasuredWhicheverPairsTheFontKerns) {
    gui_batch_begin_pass(batch);
    const StagePainter paint(batch, engine.canvas().root(), rect, theme);
    const godot::RID item = paint.new_item();
    paint.text(item, {10, 20}, "Velocity", white);
    const Extent box{100, 300};
    paint.label(item, box, {40, 60}, godot::HORIZONTAL_ALIGNMENT_CENTER, "Tuba Volta", white);
    ASSERT_THAT(engine.drawn_texts(), ElementsAre("Velocity", "Tuba Volta"));

    const std::vector<host::DrawText> drawn = engine.drawn<host::DrawText>();
    const float measured =
        theme.font->get_string_size("Tuba Volta", godot::HORIZONTAL_ALIGNMENT_LEFT, -1, stage_font_size).x;
    EXPECT_EQ(drawn[0].position.x, rect.position.x + 10);
    // The texts are drawn letter by letter, so index 8 is the first letter after the eight of
    // "Velocity". Centring rounds down to a whole pixel: in this box of 200, a text 71 wide would
    // start 64 in. The width is the font's own for the whole string, kerning included.
    EXPECT_EQ(drawn[8].position.x, rect.position.x + box.from + std::floor((box.size() - measured) / 2));
}

} // namespace
} // namespace wh::test
