// The shapes and texts that the stage is drawn with. They are given in stage-local pixels; whatever lies
// outside the stage, or at a place that is no number, is dropped here and never reaches the engine.
#pragma once

#include "gui/draw_batch.hpp"
#include "stage/geometry.hpp"
#include "stage/theme.hpp"

#include <godot_cpp/classes/global_constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace wh {

class StagePainter {
public:
    StagePainter(DrawBatch& batch, const godot::RID& parent_item, const godot::Rect2& stage_rect,
                 const Theme& theme);

    /// The whole stage.
    Extent all_x() const { return all_x_; }
    Extent all_y() const { return all_y_; }
    float font_height() const { return font_height_; }

    bool shows(Extent x, Extent y) const {
        return x.ordered().overlaps(all_x_) && y.ordered().overlaps(all_y_) && std::isfinite(x.size()) &&
               std::isfinite(y.size());
    }

    /// The first column of pixels, counted across the window, whose centre lies at or right of `x`, which is
    /// to lie within the stage. A quad between the left edges of two such columns covers the same pixels as
    /// one between the places that they come from.
    int32_t pixel_column(float x) const {
        const float centre_from = origin_.x + x - 0.5f;
        // Rounded up without a call, as this is done for each note of a dense view.
        const auto down_to_zero = static_cast<int32_t>(centre_from);
        return down_to_zero + (static_cast<float>(down_to_zero) < centre_from ? 1 : 0);
    }
    /// The left edge of a column of pixels, in stage-local pixels.
    float column_edge(int32_t column) const { return static_cast<float>(column) - origin_.x; }

    /// The extents may run backwards.
    void quad(Extent x, Extent y, const godot::Color& color) const {
        x = x.ordered().within(all_x_);
        y = y.ordered().within(all_y_);
        if (x.from < x.to && y.from < y.to) {
            gui_draw_quad(batch_, in_window(x, y), color);
        }
    }

    /// The colours of the corners go clockwise from the top left.
    void gradient(Extent x, Extent y, const std::array<godot::Color, 4>& corners) const {
        if (shows(x, y)) {
            std::ranges::copy(corners, gui_append_quad(batch_, in_window(x, y)).colors);
        }
    }
    void gradient_across(Extent x, Extent y, const godot::Color& left, const godot::Color& right) const {
        gradient(x, y, {left, right, right, left});
    }
    void gradient_down(Extent x, Extent y, const godot::Color& top, const godot::Color& bottom) const {
        gradient(x, y, {top, top, bottom, bottom});
    }

    /// A line's thickness lies below it, or right of it.
    void horizontal_line(Extent x, float y, const godot::Color& color, float thickness = 1) const {
        quad(x, Extent::starting(y, thickness), color);
    }
    void vertical_line(float x, Extent y, const godot::Color& color, float thickness = 1) const {
        quad(Extent::starting(x, thickness), y, color);
    }

    void outline(Extent x, Extent y, const godot::Color& color) const;
    void rounded_rect(const godot::Rect2& rect, GuiRadii radii, const godot::Color& color) const;
    void diamond(godot::Vector2 centre, float radius, const godot::Color& color) const;
    /// A diamond with a black rim of one pixel.
    void rimmed_diamond(godot::Vector2 centre, float radius, const godot::Color& color) const;

    /// Each item lies above those taken before it.
    godot::RID new_item() const;
    godot::RID new_item_clipped_to(Extent x, Extent y) const;

    /// Moves the shapes drawn since the last flush into the item.
    void flush(const godot::RID& item) const;
    /// The same into a new item, if there are any shapes.
    void flush_layer() const;
    /// For a layer of very many shapes. Pieces that stay in the cache reach the engine several times faster
    /// than one array of tens of megabytes.
    void flush_layer_if_large() const {
        constexpr size_t large_vertex_count = 16384;
        if (batch_.vertices().size() >= large_vertex_count) {
            flush_layer();
        }
    }

    /// UTF-8 text, above what has been flushed into the item. `baseline` is where it starts.
    void text(const godot::RID& item, godot::Vector2 baseline, std::string_view text,
              const godot::Color& color) const;
    /// The same, aligned within `x` and centred within `y`.
    void label(const godot::RID& item, Extent x, Extent y, godot::HorizontalAlignment alignment,
               std::string_view text, const godot::Color& color) const;

private:
    godot::Rect2 in_window(Extent x, Extent y) const {
        return {origin_.x + x.from, origin_.y + y.from, x.size(), y.size()};
    }

    DrawBatch& batch_;
    godot::RID parent_item_;
    godot::Vector2 origin_;
    Extent all_x_;
    Extent all_y_;
    const godot::Font* font_; ///< may be null
    float font_height_;
};

} // namespace wh
