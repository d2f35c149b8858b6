// Round shapes with feathered edges. Angles are in radians, clockwise on screen from the right.
#pragma once

#include "gui/draw_batch.hpp"

namespace wh {

/// A stretch of a ring.
struct ArcBand {
    godot::Vector2 center;
    float outer_radius;
    float thickness;
    float start;
    float sweep;
};

godot::Vector2 point_on_circle(godot::Vector2 center, float radius, float angle);

void add_arc_ring(DrawBatch& batch, const ArcBand& band, godot::Color color);
void draw_arc_outline(DrawBatch& batch, const ArcBand& band, godot::Color color, float line_width);
void draw_circle_outline(DrawBatch& batch, godot::Vector2 center, float radius, godot::Color color,
                         float line_width);

} // namespace wh
