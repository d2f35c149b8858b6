// Thick anti-aliased lines: a solid core with half a pixel of feather on each side, and mitred joints.
#pragma once

#include "gui/draw_batch.hpp"

namespace wh {

/// One line in the making. Nothing else may be drawn into its batch until it is finished.
struct PolylineBuilder {
    DrawBatch& batch;
    float width; ///< Of the core.
    godot::Color color;
    godot::Vector2 first;
    godot::Vector2 last;
    godot::Vector2 first_dir;
    godot::Vector2 last_dir;
    int32_t base_vertex = 0;
    int32_t count = 0; ///< Points after the first.
};

enum class PolylineEnd { Open, Closed };

PolylineBuilder gui_polyline_begin(DrawBatch& batch, float width, godot::Color color, godot::Vector2 first);
void gui_polyline_add_point(PolylineBuilder& line, godot::Vector2 point);

/// Ends the line with a flat cap or with a segment back to its first point. A lone point draws nothing.
void gui_polyline_finish(PolylineBuilder& line, PolylineEnd end);

/// For a band whose normals are known, such as an arc: adds the cross-section at `point`, joined to the one
/// before. `normal` is a unit vector. Use it for every point, in place of `add_point` and `finish`.
void gui_polyline_add_section(PolylineBuilder& line, godot::Vector2 point, godot::Vector2 normal);

} // namespace wh
