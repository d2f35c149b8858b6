/*
 * Builds a line as a band of cross-sections, four vertices each, appended to one batch.
 * `gui_polyline_begin` only records the state, and each added point then writes the section of the
 * point before it, since a mitre needs the directions on both sides. The first section is written
 * before the arriving direction of a closed line is known, so the builder keeps its vertex index
 * and `gui_polyline_finish` rewrites it.
 */
#include "gui/polyline.hpp"

#include <algorithm>
#include <array>
#include <cmath>

using namespace godot;

namespace wh {
namespace {

// Across the line: feather, core, core, feather.
constexpr int32_t section_size = 4;

Vector2 normal_of(Vector2 direction) {
    return {direction.y, -direction.x};
}

// The normal of a joint, lengthened so that both segments keep their width.
Vector2 mitre(Vector2 arriving, Vector2 leaving) {
    // The factor is one over the cosine of half the turn: a right angle has a dot product of 0, a
    // cosine of 0.707 and a factor of 1.41. Sharper turns would grow without bound, so it stops at
    // 4.
    constexpr float longest_mitre = 4;
    const Vector2 bisector = (arriving + leaving).normalized();
    // A line that doubles straight back has no bisector, so the joint takes the arriving segment's
    // normal.
    if (bisector == Vector2()) {
        return normal_of(arriving);
    }
    const float half_turn_cosine = std::sqrt((1 + std::clamp(arriving.dot(leaving), -1.0f, 1.0f)) / 2);
    return normal_of(bisector) / std::max(half_turn_cosine, 1 / longest_mitre);
}

void write_section(const PolylineBuilder& line, Vector2* vertices, Vector2 point, Vector2 normal) {
    constexpr float feather_width = 0.5f;
    const Vector2 core = normal * (line.width / 2);
    const Vector2 feather = normal * (line.width / 2 + feather_width);
    std::ranges::copy(std::array{point + feather, point + core, point - core, point - feather}, vertices);
}

// The bands between the sections that start at the vertices `from` and `to`: the core, then the two feathers.
void join_sections(DrawBatch& batch, int32_t from, int32_t to) {
    for (const int32_t band : {1, 0, 2}) {
        const std::array indices{from + band, to + band,       from + band + 1,
                                 to + band,   from + band + 1, to + band + 1};
        std::ranges::copy(indices, batch.append(0, indices.size()).indices);
    }
}

} // namespace

PolylineBuilder gui_polyline_begin(DrawBatch& batch, float width, Color color, Vector2 first) {
    return {.batch = batch,
            .width = width,
            .color = color,
            .first = first,
            .last = first,
            .base_vertex = static_cast<int32_t>(batch.vertices().size())};
}

void gui_polyline_add_section(PolylineBuilder& line, Vector2 point, Vector2 normal) {
    const DrawSpace section = line.batch.append(section_size, 0);
    const Color clear(line.color, 0);
    write_section(line, section.vertices, point, normal);
    std::ranges::copy(std::array{clear, line.color, line.color, clear}, section.colors);
    // The first section has no predecessor. Later ones find theirs four vertices back, which holds
    // only while nothing else is appended in between.
    if (line.count++ > 0) {
        join_sections(line.batch, section.base - section_size, section.base);
    }
}

// A point's section depends on where the line goes next, so each call adds that of the point before.
void gui_polyline_add_point(PolylineBuilder& line, Vector2 point) {
    const Vector2 direction = (point - line.last).normalized();
    if (line.count == 0) {
        line.first_dir = direction;
    }
    gui_polyline_add_section(line, line.last,
                             line.count == 0 ? normal_of(direction) : mitre(line.last_dir, direction));
    line.last_dir = direction;
    line.last = point;
}

void gui_polyline_finish(PolylineBuilder& line, PolylineEnd end) {
    if (line.count == 0) {
        return;
    }
    if (end == PolylineEnd::Open) {
        gui_polyline_add_section(line, line.last, normal_of(line.last_dir));
        return;
    }
    // Writes the last point's section and leaves the closing segment's direction in `last_dir`,
    // which the first joint needs below.
    gui_polyline_add_point(line, line.first);
    const std::span vertices = line.batch.vertices();
    write_section(line, &vertices[line.base_vertex], line.first, mitre(line.last_dir, line.first_dir));
    // The last section is joined to the rewritten first one, so closing needs no extra vertices.
    join_sections(line.batch, static_cast<int32_t>(vertices.size()) - section_size, line.base_vertex);
}

} // namespace wh
