// Coloured triangles, collected in a batch and handed to the engine as one array for each canvas item, and
// the pool that those items come from. Main thread only, inside the host's `_draw`.
#pragma once

#include "gui/style.hpp"

#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/packed_color_array.hpp>
#include <godot_cpp/variant/packed_int32_array.hpp>
#include <godot_cpp/variant/packed_vector2_array.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/rid.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace godot {
class RenderingServer;
}

namespace wh {

/// Room at the end of a batch, all of which the caller has to fill before it appends more.
struct DrawSpace {
    godot::Vector2* vertices;
    godot::Color* colors; ///< One for each vertex.
    int32_t* indices;     ///< Three for each triangle.
    int32_t base;         ///< The index of `vertices[0]`.
};

/// Geometry stays in plain memory, whose capacity is kept, and crosses into the engine once, at the flush,
/// through packed arrays that are kept too.
class DrawBatch {
public:
    DrawBatch() = default;
    ~DrawBatch(); ///< Frees the pooled items.
    DrawBatch(const DrawBatch&) = delete;
    DrawBatch& operator=(const DrawBatch&) = delete;

    DrawSpace append(size_t vertex_count, size_t index_count) {
        if (vertex_count_ + vertex_count > vertex_capacity_ || index_count_ + index_count > index_capacity_)
            [[unlikely]] {
            grow(vertex_count_ + vertex_count, index_count_ + index_count);
        }
        const DrawSpace space{vertices_.data() + vertex_count_, colors_.data() + vertex_count_,
                              indices_.data() + index_count_, static_cast<int32_t>(vertex_count_)};
        vertex_count_ += vertex_count;
        index_count_ += index_count;
        return space;
    }

    /// Drops what has not been flushed.
    void clear() { vertex_count_ = index_count_ = 0; }

    std::span<godot::Vector2> vertices() { return {vertices_.data(), vertex_count_}; }
    std::span<godot::Color> colors() { return {colors_.data(), vertex_count_}; }
    std::span<int32_t> indices() { return {indices_.data(), index_count_}; }

    std::vector<godot::RID> items; ///< The pool. It only grows.
    size_t items_used = 0;         ///< In this pass.
    godot::RenderingServer* rs = nullptr;

private:
    friend void gui_batch_flush(DrawBatch& batch, const godot::RID& item);

    /// The engine keeps a packed array's memory while its length stays within one power of two, so an
    /// array of each such size class is kept for the lengths that fall into it.
    static constexpr size_t size_classes = 65;
    template <class Packed>
    using BySize = std::array<Packed, size_classes>;

    void grow(size_t vertex_count, size_t index_count);

    std::vector<godot::Vector2> vertices_;
    std::vector<godot::Color> colors_;
    std::vector<int32_t> indices_;
    size_t vertex_count_ = 0;
    size_t index_count_ = 0;
    size_t vertex_capacity_ = 0;
    size_t index_capacity_ = 0;
    BySize<godot::PackedVector2Array> packed_vertices_;
    BySize<godot::PackedColorArray> packed_colors_;
    BySize<godot::PackedInt32Array> packed_indices_;
};

/// Starts a draw pass: empties the batch and every pooled item, and makes the whole pool available again.
void gui_batch_begin_pass(DrawBatch& batch);

/// The next pooled item, as a child of `parent`. It draws above its parent and its earlier siblings.
godot::RID gui_canvas_item_acquire(DrawBatch& batch, const godot::RID& parent);

/// The same, clipping itself and its children to `rect`.
godot::RID gui_canvas_item_acquire_clipped(DrawBatch& batch, const godot::RID& parent,
                                           const godot::Rect2& rect);

/// Adds the batch's triangles, if it has any, to `item`, and empties the batch.
void gui_batch_flush(DrawBatch& batch, const godot::RID& item);

/// Appends a quad whose four colours, clockwise from the top left, are left for the caller to write.
inline DrawSpace gui_append_quad(DrawBatch& batch, godot::Rect2 rect) {
    const DrawSpace quad = batch.append(4, 6);
    const godot::Vector2 end = rect.position + rect.size;
    quad.vertices[0] = rect.position;
    quad.vertices[1] = godot::Vector2(end.x, rect.position.y);
    quad.vertices[2] = end;
    quad.vertices[3] = godot::Vector2(rect.position.x, end.y);
    quad.indices[0] = quad.indices[5] = quad.base;
    quad.indices[1] = quad.base + 1;
    quad.indices[2] = quad.indices[3] = quad.base + 2;
    quad.indices[4] = quad.base + 3;
    return quad;
}

inline void gui_draw_quad(DrawBatch& batch, godot::Rect2 rect, godot::Color color) {
    godot::Color* colors = gui_append_quad(batch, rect).colors;
    colors[0] = colors[1] = colors[2] = colors[3] = color;
}

/// A vertical line, which grows to the right, or a horizontal one, which grows downward. Others draw nothing.
void gui_draw_line(DrawBatch& batch, godot::Vector2 from, godot::Vector2 to, godot::Color color,
                   float thickness = 1);

/// The top and left edges lie inside the rectangle, the right and bottom edges outside it.
void gui_draw_rect_outline(DrawBatch& batch, godot::Rect2 rect, godot::Color color, float thickness = 1);

/// Filled, and fading out over the pixel that straddles its edge. It costs as much as 27 quads.
void gui_draw_rounded_rect(DrawBatch& batch, godot::Rect2 rect, GuiRadii radius, godot::Color color);

} // namespace wh
