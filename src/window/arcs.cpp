/*
 * Draws rings, ring outlines and circle outlines as polylines through points at equal angles. The
 * number of steps is fixed whatever the radius or sweep, so larger shapes have longer straight
 * pieces.
 */
#include "window/arcs.hpp"

#include "gui/polyline.hpp"

#include <cmath>
#include <numbers>

using namespace godot;

namespace wh {
namespace {

constexpr int arc_steps = 48;
constexpr int circle_steps = 42;

// Step 0 is the band's start and step `arc_steps` its end: with start 0 and sweep pi, step 24 lies
// at pi / 2.
float angle_at(const ArcBand& band, int step) {
    return band.start + static_cast<float>(step) * band.sweep / arc_steps;
}

} // namespace

Vector2 point_on_circle(Vector2 center, float radius, float angle) {
    return center + Vector2(std::cos(angle), std::sin(angle)) * radius;
}

void add_arc_ring(DrawBatch& batch, const ArcBand& band, Color color) {
    // The line runs along the band's middle: outer radius 50 and thickness 10 give 45, which
    // covers 40 to 50.
    const float middle = band.outer_radius - band.thickness / 2;
    PolylineBuilder line = gui_polyline_begin(batch, band.thickness, color, band.center);
    for (int step = 0; step <= arc_steps; ++step) {
        const Vector2 outwards = point_on_circle({}, 1, angle_at(band, step));
        gui_polyline_add_section(line, band.center + outwards * middle, outwards);
    }
}

void draw_arc_outline(DrawBatch& batch, const ArcBand& band, Color color, float line_width) {
    const auto corner = [&](float radius, int step) {
        return point_on_circle(band.center, radius, angle_at(band, step));
    };
    PolylineBuilder line = gui_polyline_begin(batch, line_width, color, corner(band.outer_radius, 0));
    for (int step = 1; step <= arc_steps; ++step) {
        gui_polyline_add_point(line, corner(band.outer_radius, step));
    }
    // Backwards along the inner edge, so that the joins form the band's two ends instead of
    // crossing it.
    for (int step = arc_steps; step >= 0; --step) {
        gui_polyline_add_point(line, corner(band.outer_radius - band.thickness, step));
    }
    gui_polyline_finish(line, PolylineEnd::Closed);
}

void draw_circle_outline(DrawBatch& batch, Vector2 center, float radius, Color color, float line_width) {
    constexpr float step_angle = 2 * std::numbers::pi_v<float> / circle_steps;
    PolylineBuilder line = gui_polyline_begin(batch, line_width, color, point_on_circle(center, radius, 0));
    // Stops short of `circle_steps`, which would repeat the first point; closing the line draws
    // the last side.
    for (int step = 1; step < circle_steps; ++step) {
        gui_polyline_add_point(line, point_on_circle(center, radius, static_cast<float>(step) * step_angle));
    }
    gui_polyline_finish(line, PolylineEnd::Closed);
}

} // namespace wh
