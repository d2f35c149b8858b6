/*
 * Draws the tag rows of the stage in two steps: first the backgrounds of the rows that are shown,
 * flushed as a layer, then the tags and their previews on a canvas item made after that. Both
 * steps take their heights from one TagSlots, so a tag lands on its row's background. Shapes wait
 * in the painter for a flush, while a label names its item directly, so the place of each flush
 * decides what covers what.
 */
#include "stage/hit_test.hpp"
#include "stage/layers.hpp"
#include "stage/tag_rows.hpp"

using namespace godot;

namespace wh {
namespace {

constexpr GuiRadii tag_radii{0, 12, 12, 0};
constexpr float tag_shadow_offset = 3;
const Color tag_shadow_color{0, 0, 0, 0.2f};

/// Marks the change that the pitch-guide editor is editing.
constexpr const char* pencil_sign = "✎";

void draw_row_background(const StageFrame& frame, const TagRowInfo& info, Extent y) {
    const Extent page = frame.layout.page_x;
    // The row opens from the page's centre outwards. For a page from 0 to 800 that is opened by
    // 0.25, the inset is 0.75 * 800 / 2 = 300, which leaves 300 to 500.
    const Extent x = page.inset((1 - frame.opened(info.opening)) * page.size() / 2);
    frame.paint.quad(x, y, frame.theme.cc_row_background_color);
    frame.paint.outline(x, y, gui_black);
    frame.paint.gradient_down(x, Extent::starting(y.to, stage_shadow_width), stage_shadow_color,
                              gui_transparent);
    stage_beat_lines(frame, x, y);
}

void draw_tag_shape(const StagePainter& paint, const Rect2& box, const Color& color) {
    paint.rounded_rect(box, tag_radii, color);
    paint.vertical_line(box.position.x, y_extent(box), gui_black);
}

// Selection wins over hovering, and a press in progress turns hovering off. The result refers to a
// colour in the theme, so it is valid while the theme lives.
const Color& tag_color(const StageFrame& frame, const TagRowInfo& info, EntityId change, bool selected) {
    const Stage& stage = frame.stage;
    if (selected) {
        return frame.theme.tempo_time_sig_tag_selected_color;
    }
    const bool hovered = !stage.pressing && stage.hit_kind == info.tag_hit && stage.hit_id == change;
    return hovered ? frame.theme.tempo_time_sig_tag_hovered_color : frame.theme.tempo_time_sig_tag_color;
}

bool is_being_edited(const StageFrame& frame, EntityId change) {
    return model_state().pitch_guide_editor_active && frame.window.edited_pitch_guide_change() == change;
}

template <class Event>
void draw_tags(const StageFrame& frame, const TagSlots& slots, const TagRowInfo& info,
               EventTrack<Event> track, const RID& item) {
    const StagePainter& paint = frame.paint;
    const StageView& view = frame.layout.view;
    const IdSet selected(track.selected());
    // A tag that starts left of zero can still show its right part and its shadow, so the range
    // begins that much earlier, with a pixel to spare at either end.
    const TickRange visible = view.ticks_in({-tag_width - tag_shadow_offset - 1, paint.all_x().to + 1});
    for (const Event& change : events_in(track.events(), visible)) {
        const Rect2 box = slots.box(info.row, view.x_of(change.song_pos));
        paint.rounded_rect({box.position + Vector2(tag_shadow_offset, 0), box.size}, tag_radii,
                           tag_shadow_color);
        draw_tag_shape(paint, box, tag_color(frame, info, change.id, selected.contains(change.id)));
        paint.flush(item); // a tag covers the text of those before it
        paint.label(item, x_extent(box), y_extent(box), HORIZONTAL_ALIGNMENT_CENTER,
                    tag_text(change) + (is_being_edited(frame, change.id) ? pencil_sign : ""),
                    frame.theme.cc_label_text_color);
    }
}

template <class Event>
void draw_tag_previews(const StageFrame& frame, const TagSlots& slots, const TagRowInfo& info) {
    const auto box_at = [&](int64_t song_pos) {
        return slots.box(info.row, frame.layout.view.x_of(song_pos));
    };
    if (frame.stage.drag_paste_preview) {
        // The traits pick the clipboard list that belongs to this type of event.
        for (const Event& change : model_state().selection_copy.*EventTraits<Event>::clipboard) {
            frame.paint.rounded_rect(box_at(saturating_add(change.song_pos, frame.paste_offset_ticks)),
                                     tag_radii, frame.theme.drag_paste_color);
        }
    }
    if (frame.previews_create() && frame.stage.hit_kind == info.empty_hit) {
        draw_tag_shape(frame.paint, box_at(snapped_song_pos(frame.stage)), stage_create_color);
    }
}

} // namespace

void stage_draw_tag_rows(const StageFrame& frame) {
    const TagSlots slots(frame.theme);
    for (const TagRowInfo& info : tag_rows) {
        if (stage_tag_row_shown(frame.stage, info.row)) {
            draw_row_background(frame, info, slots.y_of(info.row));
        }
    }
    frame.paint.flush_layer();

    const RID tags_canvas_item = frame.paint.new_item();
    for_each_tag_row(*frame.layout.page, [&]<class Event>(const TagRowInfo& info, EventTrack<Event> track) {
        draw_tags(frame, slots, info, track, tags_canvas_item);
        draw_tag_previews<Event>(frame, slots, info);
    });
    // The previews queue shapes without a flush, so those of the last row are still waiting here.
    frame.paint.flush(tags_canvas_item);
}

} // namespace wh
