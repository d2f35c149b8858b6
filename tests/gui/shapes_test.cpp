/*
 * Checks the triangles of quads, lines, rounded rectangles and polylines in a DrawBatch, without
 * an engine. Exact vertices and indices are compared where their order matters, and elsewhere
 * `ink` measures the covered area, which catches holes and double cover without fixing how a shape
 * is cut up. Several tests put an empty quad first: it adds no area, but shapes that counted their
 * indices from zero would then be wrong.
 */
#include "gui/polyline.hpp"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

using namespace godot;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace wh {
namespace {

template <class T>
std::vector<T> listed(std::span<T> values) {
    return {values.begin(), values.end()};
}

// The area of the triangles, each weighted by its mean alpha: gaps and overlaps both show in it.
float ink(DrawBatch& batch) {
    float total = 0;
    for (auto corner = batch.indices().begin(); corner != batch.indices().end(); corner += 3) {
        // Half the cross product of two sides is the area, and its absolute value makes either
        // winding count the same. A rim that fades from 1 to 0 counts half of its width.
        const Vector2 u = batch.vertices()[corner[1]] - batch.vertices()[corner[0]];
        const Vector2 v = batch.vertices()[corner[2]] - batch.vertices()[corner[0]];
        const float alpha =
            batch.colors()[corner[0]].a + batch.colors()[corner[1]].a + batch.colors()[corner[2]].a;
        total += std::abs(u.x * v.y - u.y * v.x) / 2 * alpha / 3;
    }
    return total;
}

void draw_polyline(DrawBatch& batch, std::vector<Vector2> points, PolylineEnd end) {
    // The first point opens the line and the rest are added after it, so `points` must not be
    // empty.
    PolylineBuilder line = gui_polyline_begin(batch, 2, gui_white, points.front());
    for (const Vector2 point : std::span(points).subspan(1)) {
        gui_polyline_add_point(line, point);
    }
    gui_polyline_finish(line, end);
}

TEST(Shapes, QuadsKeepTheirPlaceAsTheBatchGrows) {
    DrawBatch batch;
    for (int i = 0; i < 1000; ++i) {
        gui_draw_quad(batch, Rect2(i, 1, 2, 3), gui_white);
    }
    // Four vertices and six indices a quad: the third one has indices 12 to 17, which refer to
    // vertices 8 to 11.
    EXPECT_THAT(listed(batch.indices().subspan(12, 6)), ElementsAre(8, 9, 10, 10, 11, 8));
    EXPECT_THAT(listed(batch.vertices().subspan(8, 4)),
                ElementsAre(Vector2(2, 1), Vector2(4, 1), Vector2(4, 4), Vector2(2, 4)));
    EXPECT_EQ(ink(batch), 6000);
}

TEST(Shapes, LinesGrowRightOrDownAndAreNeverSlanted) {
    DrawBatch lines;
    gui_draw_line(lines, {10, 5}, {2, 5}, gui_white, 2);
    gui_draw_line(lines, {3, 9}, {3, 4}, gui_white, 2);
    gui_draw_line(lines, {0, 0}, {10, 10}, gui_white, 2);
    gui_draw_rect_outline(lines, Rect2(1, 2, 10, 20), gui_white, 2);

    DrawBatch quads;
    // The first line runs from x = 10 to 2 but becomes a quad that starts at 2, with its thickness
    // below it; the upright one thickens to the right. The slanted one adds nothing. The outline's
    // right and bottom lines therefore start at 11 and 22, on the far edges of the rectangle, and
    // lie outside it.
    for (const Rect2 rect : {Rect2(2, 5, 8, 2), Rect2(3, 4, 2, 5), Rect2(1, 2, 10, 2), Rect2(1, 2, 2, 20),
                             Rect2(11, 2, 2, 20), Rect2(1, 22, 10, 2)}) {
        gui_draw_quad(quads, rect, gui_white);
    }
    EXPECT_EQ(listed(lines.vertices()), listed(quads.vertices()));
}

TEST(Shapes, ARoundedRectangleCoversItsAreaOnce) {
    const struct {
        GuiRadii radius;
        size_t vertices, indices;
        float area;
    } cases[] = {{0, 24, 66, 3000}, {8, 108, 318, 3000 - 55}, {{12, 0, 0, 12}, 108, 318, 3000 - 62}};
    for (const auto& example : cases) {
        DrawBatch batch;
        gui_draw_quad(batch, Rect2(), gui_white);
        gui_draw_rounded_rect(batch, Rect2(10, 20, 100, 30), example.radius, gui_white);
        EXPECT_EQ(batch.vertices().size(), 4 + example.vertices);
        EXPECT_EQ(batch.indices().size(), 6 + example.indices);
        EXPECT_NEAR(ink(batch), example.area, 2);
    }
}

TEST(Shapes, RadiiGoClockwiseFromTheTopLeft) {
    DrawBatch batch;
    gui_draw_rounded_rect(batch, Rect2(0, 0, 100, 50), {2, 4, 6, 8}, gui_white);
    // The vertices go round the shape, nine for each corner, half a pixel inside the edge. An arc
    // starts one radius from its corner: the second at 100 - 4 = 96 on the top edge, the third at
    // 50 - 6 = 44 on the right.
    const Vector2 arc_starts[] = {{0.5f, 2}, {96, 0.5f}, {99.5f, 44}, {8, 49.5f}};
    for (size_t corner = 0; corner < 4; ++corner) {
        EXPECT_LT((batch.vertices()[9 * corner] - arc_starts[corner]).length(), 1e-4f) << corner;
    }
}

TEST(Polyline, AnOpenLineHasFlatFeatheredEnds) {
    DrawBatch batch;
    draw_polyline(batch, {{0, 0}, {10, 0}}, PolylineEnd::Open);
    // Four vertices across the line at each point: a solid core of width 2 between two rims of
    // half a pixel that fade out. The ends stop at the points themselves.
    const Vector2 vertices[] = {{0, -1.5f},  {0, -1},  {0, 1},  {0, 1.5f},
                                {10, -1.5f}, {10, -1}, {10, 1}, {10, 1.5f}};
    EXPECT_THAT(listed(batch.vertices()), ElementsAreArray(vertices));
    EXPECT_THAT(listed(batch.indices()),
                ElementsAreArray({1, 5, 2, 5, 2, 6, 0, 4, 1, 4, 1, 5, 2, 6, 3, 6, 3, 7}));
    // Over a length of 10 the core gives 20, and the two rims, at half strength, 2.5 each.
    EXPECT_EQ(ink(batch), 25);
}

TEST(Polyline, AClosedLineIsMitredAtItsFirstPointToo) {
    DrawBatch batch;
    gui_draw_quad(batch, Rect2(), gui_white);
    draw_polyline(batch, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, PolylineEnd::Closed);
    ASSERT_EQ(batch.vertices().size(), 4 + 16);
    // The first point's outer core vertex. The direction of the closing side is known only when
    // the line is finished, so this corner has to be set then, or it would stay square to the
    // first side.
    EXPECT_LT((batch.vertices()[5] - Vector2(-1, -1)).length(), 1e-4f);
    // Each unit of length gives 2.5, as in the open line; at a mitre the outer side gains what the
    // inner one loses.
    EXPECT_NEAR(ink(batch), 40 * 2.5f, 1e-3f);
}

TEST(Polyline, ACircleIsMitredAlikeAtEveryPoint) {
    constexpr int points = 42;
    const float turn = 2 * std::numbers::pi_v<float> / points;
    std::vector<Vector2> circle;
    for (int i = 0; i < points; ++i) {
        circle.emplace_back(20 * std::cos(turn * i), 20 * std::sin(turn * i));
    }
    DrawBatch batch;
    draw_polyline(batch, circle, PolylineEnd::Closed);
    ASSERT_EQ(batch.vertices().size(), 4 * points);
    // 18 indices for each segment, and a closed line has as many segments as points.
    EXPECT_EQ(batch.indices().size(), 18 * points);
    for (int i = 0; i < points; ++i) {
        const float core = (batch.vertices()[4 * i + 1] - batch.vertices()[4 * i + 2]).length();
        // A mitre is longer than the width by 1 / cos of half the turn, here about 2.0056, so the
        // tolerance is fine enough to notice one that is missing.
        EXPECT_NEAR(core, 2 / std::cos(turn / 2), 1e-4f) << i;
    }
}

TEST(Polyline, StaysNearItsPointsWhereItTurnsBackOrStandsStill) {
    for (const std::vector<Vector2>& points : std::vector<std::vector<Vector2>>{
             {{0, 0}, {10, 0}, {0, 0}}, {{0, 0}, {10, 0}, {0, 0.01f}}, {{1, 1}, {1, 1}, {1, 1}}, {{1, 1}}}) {
        DrawBatch batch;
        draw_polyline(batch, points, PolylineEnd::Closed);
        for (const Vector2 vertex : batch.vertices()) {
            // The points are within 10 of the origin, which leaves 7 for the width and a limited
            // mitre. A coordinate that is not a number fails this as well, since it compares as
            // false.
            EXPECT_LT(vertex.length(), 17);
        }
    }
}

} // namespace
} // namespace wh
