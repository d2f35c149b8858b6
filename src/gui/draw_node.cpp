/*
 * Each call draws one node into a pooled canvas item of its own and returns that item, which can
 * then be the parent for the items of the node's children. Shapes are given in the coordinates of
 * `node.rect`, and only the item's transform moves them. The batch is emptied and flushed within
 * each box, so no geometry passes from one node to the next.
 */
#include "gui/draw_node.hpp"

#include "gui/text_line.hpp"

#include <godot_cpp/classes/font.hpp>
#include <godot_cpp/classes/rendering_server.hpp>
#include <godot_cpp/classes/texture2d.hpp>
#include <godot_cpp/variant/transform2d.hpp>

using namespace godot;

namespace wh {
namespace {

RID acquire_item(const GuiNode& node, DrawBatch& batch, const RID& parent) {
    if (node.clip) {
        return gui_canvas_item_acquire_clipped(batch, parent, node.rect);
    }
    const RID item = gui_canvas_item_acquire(batch, parent);
    // Acquiring an unclipped item turns its custom rectangle off. Setting it lets the engine cull
    // by the node's rectangle instead of working out bounds from the draw commands.
    batch.rs->canvas_item_set_custom_rect(item, true, node.rect);
    return item;
}

Transform2D matrix_of(const GuiTransform& transform, Rect2 rect) {
    const Vector2 pivot = rect.position + rect.size * transform.pivot;
    const Vector2 shift =
        transform.kind == GuiTransform::PlaceAt ? transform.offset - rect.position : transform.offset;
    // Applied left to right: pivot to the origin, rotate, then back with the shift. For `PlaceAt`,
    // a node at (100, 50) with offset (110, 75) shifts by (10, 25).
    return Transform2D().translated(-pivot).rotated(-transform.rotation).translated(pivot + shift);
}

bool lacks_room_for_corners(Vector2 size, GuiRadii radius) {
    return radius.top_left + radius.top_right > size.x || radius.top_left + radius.bottom_right > size.y;
}

void draw_box(const GuiStyle& style, Rect2 rect, DrawBatch& batch, const RID& item) {
    if (style.skip_if_small && lacks_room_for_corners(rect.size, style.radius)) {
        return;
    }
    batch.clear();
    GuiRadii radius = style.radius;
    if (style.border_width > 0) {
        // The border is a whole box beneath the fill, so it has to come first, and a translucent
        // fill lets its colour through.
        gui_draw_rounded_rect(batch, rect, radius, style.border);
        const float less = 2 * style.border_width;
        radius = {radius.top_left - less, radius.top_right - less, radius.bottom_right - less,
                  radius.bottom_left - less};
    }
    const Vector2 inset(style.border_width, style.border_width);
    gui_draw_rounded_rect(batch, Rect2(rect.position + inset, rect.size - inset - inset), radius, style.fill);
    gui_batch_flush(batch, item);
}

void draw_text(const GuiTextContent& text, Rect2 rect, const RID& item) {
    // Text is drawn from its baseline: a top at 20 and an ascent of 14 start it at 34.
    const Vector2 start = rect.position + Vector2(0, text.font->get_ascent(text.font_size));
    gui_draw_text_line(item, *text.font, text.font_size, start, text.text, text.color);
}

} // namespace

RID gui_draw_node(const GuiNode& node, DrawBatch& batch, const RID& parent) {
    const RID item = acquire_item(node, batch, parent);
    if (node.transform) {
        batch.rs->canvas_item_set_transform(item, matrix_of(*node.transform, node.rect));
    }
    // Text without a font and an image without a texture draw nothing, yet the item is still
    // returned.
    if (const auto* style = std::get_if<GuiStyle>(&node.content)) {
        draw_box(*style, node.rect, batch, item);
    } else if (const auto* text = std::get_if<GuiTextContent>(&node.content); text && text->font) {
        draw_text(*text, node.rect, item);
    } else if (const auto* image = std::get_if<GuiTextureContent>(&node.content); image && image->texture) {
        batch.rs->canvas_item_add_texture_rect(item, node.rect, image->texture->get_rid(), false,
                                               image->modulate);
    }
    return item;
}

} // namespace wh
