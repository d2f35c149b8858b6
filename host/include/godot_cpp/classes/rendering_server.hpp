// Canvas items: a tree of lists of draw commands, kept until they are cleared. Main thread only.
#pragma once

#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/packed_color_array.hpp>
#include <godot_cpp/variant/packed_float32_array.hpp>
#include <godot_cpp/variant/packed_int32_array.hpp>
#include <godot_cpp/variant/packed_vector2_array.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/rid.hpp>
#include <godot_cpp/variant/transform2d.hpp>

namespace godot {

class RenderingServer : public Object {
    ENGINE_CLASS(RenderingServer, Object)

public:
    static RenderingServer* get_singleton();

    /// An item that is not given back to `free_rid` is reported at exit.
    RID canvas_item_create();
    void free_rid(const RID& rid);

    void canvas_item_set_parent(const RID& item, const RID& parent);
    void canvas_item_set_transform(const RID& item, const Transform2D& transform);
    /// Clips the item and its children to the item's custom rectangle.
    void canvas_item_set_clip(const RID& item, bool clip);
    void canvas_item_set_custom_rect(const RID& item, bool use_custom_rect,
                                     const Rect2& rect = Rect2(0, 0, 0, 0));
    /// Siblings are drawn in rising order of their indices, after their parent.
    void canvas_item_set_draw_index(const RID& item, int32_t index);
    void canvas_item_set_material(const RID& item, const RID& material);

    /// Drops the item's commands and turns its clipping off.
    void canvas_item_clear(const RID& item);
    void canvas_item_add_triangle_array(const RID& item, const PackedInt32Array& indices,
                                        const PackedVector2Array& points, const PackedColorArray& colors,
                                        const PackedVector2Array& uvs = PackedVector2Array(),
                                        const PackedInt32Array& bones = PackedInt32Array(),
                                        const PackedFloat32Array& weights = PackedFloat32Array(),
                                        const RID& texture = RID(), int32_t count = -1);
    void canvas_item_add_texture_rect(const RID& item, const Rect2& rect, const RID& texture,
                                      bool tile = false, const Color& modulate = Color(1, 1, 1, 1),
                                      bool transpose = false);
};

} // namespace godot
