#include "gui/draw_batch.hpp"

#include <godot_cpp/classes/rendering_server.hpp>
#include <godot_cpp/variant/transform2d.hpp>

#include <algorithm>
#include <bit>
#include <limits>

using namespace godot;

namespace wh {
namespace {

/// Copies the values into the kept array of their size class. Not for an empty span.
template <class Packed, class T, size_t classes>
const Packed& pack(std::span<T> values, std::array<Packed, classes>& by_size) {
    Packed& packed = by_size[std::bit_width(values.size() - 1)];
    packed.resize(static_cast<int64_t>(values.size()));
    // In pieces: some processors copy one long block many times slower when its source and its destination
    // lie at nearly the same place within their pages, as two large blocks of the allocator often do.
    constexpr size_t piece_bytes = 2048;
    constexpr size_t piece = std::max<size_t>(piece_bytes / sizeof(T), 1);
    T* to = packed.ptrw();
    for (size_t from = 0; from < values.size(); from += piece) {
        std::ranges::copy(values.subspan(from, std::min(piece, values.size() - from)), to + from);
    }
    return packed;
}

RID acquire(DrawBatch& batch, const RID& parent, bool clip, const Rect2& rect) {
    RenderingServer& rs = *batch.rs;
    if (batch.items_used == batch.items.size()) {
        batch.items.push_back(rs.canvas_item_create());
    }
    const RID item = batch.items[batch.items_used++];
    rs.canvas_item_set_parent(item, parent);
    rs.canvas_item_set_clip(item, clip);
    rs.canvas_item_set_custom_rect(item, clip, rect);
    // Counted from the lowest index, so that the host's child controls stay above everything pooled.
    rs.canvas_item_set_draw_index(item, std::numeric_limits<int32_t>::min() +
                                            static_cast<int32_t>(batch.items_used));
    rs.canvas_item_set_transform(item, Transform2D());
    rs.canvas_item_set_material(item, RID());
    return item;
}

} // namespace

DrawBatch::~DrawBatch() {
    for (const RID& item : items) {
        rs->free_rid(item);
    }
}

void DrawBatch::grow(size_t vertex_count, size_t index_count) {
    vertex_capacity_ = std::max(vertex_capacity_, std::bit_ceil(vertex_count));
    index_capacity_ = std::max(index_capacity_, std::bit_ceil(index_count));
    vertices_.resize(vertex_capacity_);
    colors_.resize(vertex_capacity_);
    indices_.resize(index_capacity_);
}

void gui_batch_begin_pass(DrawBatch& batch) {
    batch.rs = RenderingServer::get_singleton();
    batch.clear();
    // Items that the last pass left unused are still empty.
    for (const RID& item : std::span(batch.items).first(batch.items_used)) {
        batch.rs->canvas_item_clear(item);
    }
    batch.items_used = 0;
}

RID gui_canvas_item_acquire(DrawBatch& batch, const RID& parent) {
    return acquire(batch, parent, false, Rect2());
}

RID gui_canvas_item_acquire_clipped(DrawBatch& batch, const RID& parent, const Rect2& rect) {
    return acquire(batch, parent, true, rect);
}

void gui_batch_flush(DrawBatch& batch, const RID& item) {
    if (!batch.indices().empty()) {
        batch.rs->canvas_item_add_triangle_array(item, pack(batch.indices(), batch.packed_indices_),
                                                 pack(batch.vertices(), batch.packed_vertices_),
                                                 pack(batch.colors(), batch.packed_colors_));
    }
    batch.clear();
}

} // namespace wh
