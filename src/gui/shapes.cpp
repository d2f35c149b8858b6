/*
 * Turns lines, outlines and rounded rectangles into quads or triangles in a batch. A rounded
 * rectangle is built as two contours, half a pixel inside and half a pixel outside its edge; the
 * inner one is filled and the ring between them fades out. The ring pairs the points of both
 * contours by index, so they must have equally many, which holds because the step along the arcs
 * depends on the radii and not on the inset.
 */
#include "gui/draw_batch.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using namespace godot;

namespace wh {
namespace {

constexpr int32_t corner_count = 4;
constexpr int32_t corner_segments = 8;

// Unit vectors a segment apart, clockwise on screen from the left and all the way round.
const auto rim = [] {
    // One more than a full turn, so that the last corner can read its end at 3 * 8 + 8 = 32
    // without wrapping.
    std::array<Vector2, corner_count * corner_segments + 1> directions;
    for (size_t i = 0; i < directions.size(); ++i) {
        const double angle = std::numbers::pi * (1 + static_cast<double>(i) / (2 * corner_segments));
        directions[i] = Vector2(static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle)));
    }
    return directions;
}();

// The outline of a rounded rectangle, clockwise from the left end of the top left arc.
struct Contour {
    std::array<Vector2, corner_count*(corner_segments + 1)> points;
    int32_t count = 0;
};

// The contour that runs `inset` pixels inside the edge, or outside it when that is negative.
Contour gui_build_rounded_rect(Rect2 rect, GuiRadii radius, float inset) {
    const std::array radii{radius.top_left, radius.top_right, radius.bottom_right, radius.bottom_left};
    // Signs that point from each corner into the rectangle, in the same order as `radii` and
    // `corners`.
    const std::array inward{Vector2(1, 1), Vector2(-1, 1), Vector2(-1, -1), Vector2(1, -1)};
    const Vector2 start = rect.position;
    const Vector2 end = start + rect.size;
    const std::array corners{start, Vector2(end.x, start.y), end, Vector2(start.x, end.y)};
    // With no rounding, only steps 0 and 8 of each arc are taken, which gives 8 points in place of
    // 36.
    const int32_t stride = std::ranges::max(radii) > 0 ? 1 : corner_segments;

    Contour contour;
    for (int32_t corner = 0; corner < corner_count; ++corner) {
        // The inset shortens the radius and shifts the centre by as much, so both contours share
        // their centres: a radius of 6 gives arcs of 5.5 and 6.5, both centred 6 pixels from the
        // edges. A radius below the inset becomes a sharp corner.
        const float arc_radius = std::max(radii[corner] - inset, 0.0f);
        const Vector2 center = corners[corner] + inward[corner] * (inset + arc_radius);
        for (int32_t step = 0; step <= corner_segments; step += stride) {
            contour.points[contour.count++] = center + rim[corner * corner_segments + step] * arc_radius;
        }
    }
    return contour;
}

// A strip that zigzags across the contour, which is convex.
void fill_contour(DrawBatch& batch, const Contour& contour, Color color) {
    const int32_t count = contour.count;
    DrawSpace space = batch.append(count, 3 * (count - 2));
    std::copy_n(contour.points.begin(), count, space.vertices);
    std::fill_n(space.colors, count, color);
    // Each pass adds two triangles and moves in from both ends. Of 8 points, the first pass joins
    // 0, 6, 1 and 0, 7, 6. The count is even, so the passes fill exactly the `count - 2` triangles
    // reserved.
    for (int32_t front = space.base, back = space.base + count - 1; front + 1 < back; ++front, --back) {
        space.indices =
            std::ranges::copy(std::array{front, back - 1, front + 1, front, back, back - 1}, space.indices)
                .out;
    }
}

// A ring that fades from `color` at the inner contour to nothing at the outer one.
void feather(DrawBatch& batch, const Contour& inner, const Contour& outer, Color color) {
    // Inner and outer points alternate, so vertices i, i + 1 and i + 2 form a triangle of the
    // ring, and the last two triangles wrap round to the first vertices.
    const int32_t count = 2 * inner.count;
    DrawSpace space = batch.append(count, 3 * count);
    for (int32_t i = 0; i < inner.count; ++i) {
        *space.vertices++ = inner.points[i];
        *space.vertices++ = outer.points[i];
        *space.colors++ = color;
        *space.colors++ = Color(color, 0);
    }
    const auto around = [&](int32_t i) { return space.base + (i < count ? i : i - count); };
    for (int32_t i = 0; i < count; ++i) {
        *space.indices++ = around(i);
        *space.indices++ = around(i + 2);
        *space.indices++ = around(i + 1);
    }
}

} // namespace

// Draws only vertical and horizontal lines; a slanted one adds nothing. The ends may come in
// either order, and the thickness extends to the right of a vertical line and below a horizontal
// one.
void gui_draw_line(DrawBatch& batch, Vector2 from, Vector2 to, Color color, float thickness) {
    if (from.x == to.x) {
        gui_draw_quad(batch, Rect2(from.x, std::min(from.y, to.y), thickness, std::abs(to.y - from.y)),
                      color);
    } else if (from.y == to.y) {
        gui_draw_quad(batch, Rect2(std::min(from.x, to.x), from.y, std::abs(to.x - from.x), thickness),
                      color);
    }
}

void gui_draw_rect_outline(DrawBatch& batch, Rect2 rect, Color color, float thickness) {
    const Vector2 start = rect.position;
    const Vector2 end = start + rect.size;
    // Two opposite corners, each joined to the other two, give the four sides.
    for (const Vector2 corner : {start, end}) {
        gui_draw_line(batch, corner, Vector2(end.x, start.y), color, thickness);
        gui_draw_line(batch, corner, Vector2(start.x, end.y), color, thickness);
    }
}

void gui_draw_rounded_rect(DrawBatch& batch, Rect2 rect, GuiRadii radius, Color color) {
    constexpr float half_pixel = 0.5f;
    const Contour inner = gui_build_rounded_rect(rect, radius, half_pixel);
    fill_contour(batch, inner, color);
    feather(batch, inner, gui_build_rounded_rect(rect, radius, -half_pixel), color);
}

} // namespace wh
