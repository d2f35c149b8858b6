/*
 * Turns calls on canvas items into changes to the items that services().canvas keeps, and draws
 * nothing at once. The functions look an item up by its RID through edit(), and an RID that gives
 * no item leaves the canvas as it was. Shapes are added to an item's lists of vertices, indices
 * and commands, where a command for triangles names its part of the indices. Calls that ask for
 * what isn't supported are refused before anything is added to an item.
 */
#include "scene/services.hpp"

#include <godot_cpp/classes/rendering_server.hpp>

#include <algorithm>
#include <numeric>

using host::Canvas;
using host::services;

namespace godot {
namespace {

constexpr int64_t triangle_corners = 3;

Canvas::Item* edit(const RID& item) {
    return services().canvas.edit(item);
}

/// There may be a colour for each point, one for all, or none for white.
void append_vertices(Canvas::Item& item, const PackedVector2Array& points, const PackedColorArray& colors) {
    const Color white(1, 1, 1);
    const Color* color = colors.is_empty() ? &white : colors.ptr();
    // A step of 0 reads the same colour for all the points: 4 points with one colour read color[0]
    // four times, and with 4 colours read 0, 1, 2 and 3.
    const size_t color_step = colors.size() > 1 ? 1 : 0;
    const Vector2* point = points.ptr();
    const auto count = static_cast<size_t>(points.size());
    for (size_t index = 0; index < count; ++index) {
        host::Vertex& vertex = item.vertices.emplace_back();
        vertex.position = point[index];
        vertex.color = color[index * color_step];
    }
}

/// Without indices the points are taken in order. Appends nothing when an index is out of range.
bool append_indices(Canvas::Item& item, const PackedInt32Array& indices, uint32_t point_count) {
    // The item's vertices so far are where the new points will start, so this must run before
    // append_vertices. With 4 vertices there already, the indices 0, 1, 2 are stored as 4, 5, 6.
    const auto base = static_cast<uint32_t>(item.vertices.size());
    const size_t first = item.indices.size();
    if (indices.is_empty()) {
        item.indices.resize(first + point_count);
        std::iota(item.indices.data() + first, item.indices.data() + item.indices.size(), base);
        return true;
    }
    item.indices.insert(item.indices.end(), indices.ptr(), indices.ptr() + indices.size());
    uint32_t highest = 0;
    for (uint32_t& index : std::span(item.indices).subspan(first)) {
        // Taken before the base is added, as the limit is the number of new points. A negative
        // index turns into a huge unsigned one, and so fails the test too.
        highest = std::max(highest, index);
        index += base;
    }
    if (highest >= point_count) {
        // Takes back what was just added, so that a refused array leaves the item's earlier
        // triangles intact.
        item.indices.resize(first);
    }
    return highest < point_count;
}

} // namespace

RID RenderingServer::canvas_item_create() {
    return services().canvas.create_item();
}

void RenderingServer::free_rid(const RID& rid) {
    ERR_FAIL_COND_MSG(!services().canvas.free(rid), "Can't free an RID that is not in use.");
}

void RenderingServer::canvas_item_set_parent(const RID& item, const RID& parent) {
    Canvas::Item* child = edit(item);
    // An invalid parent is stored as it is and leaves the item without one, but a valid RID that
    // is no item changes nothing.
    if (child && (!parent.is_valid() || edit(parent))) {
        child->parent = parent;
    }
}

void RenderingServer::canvas_item_set_transform(const RID& item, const Transform2D& transform) {
    if (Canvas::Item* found = edit(item)) {
        found->transform = transform;
    }
}

void RenderingServer::canvas_item_set_clip(const RID& item, bool clip) {
    if (Canvas::Item* found = edit(item)) {
        found->clip = clip;
    }
}

void RenderingServer::canvas_item_set_custom_rect(const RID& item, bool use_custom_rect, const Rect2& rect) {
    if (Canvas::Item* found = edit(item)) {
        found->custom_rect = use_custom_rect ? std::optional(rect) : std::nullopt;
    }
}

void RenderingServer::canvas_item_set_draw_index(const RID& item, int32_t index) {
    if (Canvas::Item* found = edit(item)) {
        found->draw_index = index;
    }
}

void RenderingServer::canvas_item_set_material(const RID& item, const RID& material) {
    ERR_FAIL_COND_MSG(edit(item) && material.is_valid(), "Materials are not supported.");
}

void RenderingServer::canvas_item_clear(const RID& item) {
    if (Canvas::Item* found = edit(item)) {
        found->clear();
    }
}

void RenderingServer::canvas_item_add_triangle_array(
    const RID& item, const PackedInt32Array& indices, const PackedVector2Array& points,
    const PackedColorArray& colors, const PackedVector2Array& uvs, const PackedInt32Array& bones,
    const PackedFloat32Array& weights, const RID& texture, int32_t) {
    ERR_FAIL_COND(points.is_empty());
    ERR_FAIL_COND(colors.size() > 1 && colors.size() != points.size());
    ERR_FAIL_COND(!uvs.is_empty() && uvs.size() != points.size());
    // With indices it is their number that must make whole triangles: 4 points with 6 indices
    // pass, and 4 points alone don't.
    ERR_FAIL_COND((indices.is_empty() ? points.size() : indices.size()) % triangle_corners != 0);
    ERR_FAIL_COND_MSG(!bones.is_empty() || !weights.is_empty() || texture.is_valid(),
                      "Only plain triangles are supported.");
    Canvas::Item* found = edit(item);
    if (!found) {
        return;
    }
    const size_t first = found->indices.size();
    // On failure the item gets neither vertices nor a command.
    ERR_FAIL_COND_MSG(!append_indices(*found, indices, static_cast<uint32_t>(points.size())),
                      "A triangle's index is out of range.");
    append_vertices(*found, points, colors);
    found->commands.emplace_back(host::DrawTriangles{first, found->indices.size() - first});
}

void RenderingServer::canvas_item_add_texture_rect(const RID& item, const Rect2& rect, const RID& texture,
                                                   bool tile, const Color& modulate, bool transpose) {
    ERR_FAIL_COND_MSG(tile || transpose, "Tiled and transposed textures are not supported.");
    auto file = services().canvas.texture_file(texture);
    ERR_FAIL_COND_MSG(!file, "The RID is not a texture.");
    if (Canvas::Item* found = edit(item)) {
        found->commands.emplace_back(host::DrawImage{std::move(file), rect, modulate});
    }
}

} // namespace godot
