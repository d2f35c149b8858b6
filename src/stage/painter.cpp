/*
 * Moves shapes and texts from stage-local pixels to window coordinates and hands them to the
 * drawing helpers. Shapes gather in the shared batch until a flush moves them into a canvas item,
 * whereas text goes straight into the item it is given. Shapes meant to lie beneath a text
 * therefore have to be flushed into its item first.
 */
#include "stage/painter.hpp"

#include "gui/text_line.hpp"
#include "stage/tag_rows.hpp"

#include <cmath>

using namespace godot;

namespace wh {

// The batch is held by reference and the font as a bare pointer that owns nothing, so both must
// outlive the painter.
StagePainter::StagePainter(DrawBatch& batch, const RID& parent_item, const Rect2& stage_rect,
                           const Theme& theme)
    : batch_(batch), parent_item_(parent_item),
      origin_(stage_rect.position), all_x_{0, stage_rect.size.x}, all_y_{0, stage_rect.size.y},
      font_(theme.font.ptr()), font_height_(stage_font_height(theme)) {}

void StagePainter::outline(Extent x, Extent y, const Color& color) const {
    // An edge that lies outside the stage is brought to just outside it.
    x = x.ordered().within(all_x_.inset(-1));
    y = y.ordered().within(all_y_.inset(-1));
    // Unlike in `quad`, an extent of zero size passes, so a flat outline still draws.
    if (x.from <= x.to && y.from <= y.to) {
        gui_draw_rect_outline(batch_, in_window(x, y), color);
    }
}

void StagePainter::rounded_rect(const Rect2& rect, GuiRadii radii, const Color& color) const {
    if (shows(x_extent(rect), y_extent(rect))) {
        gui_draw_rounded_rect(batch_, {origin_ + rect.position, rect.size}, radii, color);
    }
}

void StagePainter::diamond(Vector2 centre, float radius, const Color& color) const {
    if (!shows(Extent::around(centre.x, radius), Extent::around(centre.y, radius))) {
        return;
    }
    centre += origin_;
    // Starts empty, as all four corners are placed below: centre (10, 10) and radius 4 give (14,
    // 10), (10, 14), (6, 10) and (10, 6).
    const DrawSpace quad = gui_append_quad(batch_, {});
    quad.vertices[0] = {centre.x + radius, centre.y};
    quad.vertices[1] = {centre.x, centre.y + radius};
    quad.vertices[2] = {centre.x - radius, centre.y};
    quad.vertices[3] = {centre.x, centre.y - radius};
    std::fill_n(quad.colors, 4, color);
}

void StagePainter::rimmed_diamond(Vector2 centre, float radius, const Color& color) const {
    // Goes first, so that the coloured diamond covers all but its edge.
    diamond(centre, radius + 1, gui_black);
    diamond(centre, radius, color);
}

RID StagePainter::new_item() const {
    return gui_canvas_item_acquire(batch_, parent_item_);
}

RID StagePainter::new_item_clipped_to(Extent x, Extent y) const {
    return gui_canvas_item_acquire_clipped(batch_, parent_item_,
                                           in_window(x.within(all_x_), y.within(all_y_)));
}

void StagePainter::flush(const RID& item) const {
    gui_batch_flush(batch_, item);
}

void StagePainter::flush_layer() const {
    if (!batch_.indices().empty()) {
        flush(new_item());
    }
}

void StagePainter::text(const RID& item, Vector2 baseline, std::string_view text, const Color& color) const {
    if (font_) {
        gui_draw_text_line(item, *font_, stage_font_size, origin_ + baseline, text, color);
    }
}

void StagePainter::label(const RID& item, Extent x, Extent y, HorizontalAlignment alignment,
                         std::string_view text, const Color& color) const {
    if (font_ && shows(x, y)) {
        // With a centre of 10, a font height of 12 and a descent of 3, the text's bottom lies at
        // 16 and its baseline at 13.
        const Vector2 baseline(x.from, y.centre() + font_height_ / 2 - font_->get_descent(stage_font_size));
        gui_draw_text_line(item, *font_, stage_font_size, origin_ + baseline, text, color,
                           {.width = x.size(), .alignment = alignment});
    }
}

} // namespace wh
