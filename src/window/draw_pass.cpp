// Paints the tree of the last build into pooled canvas items.
#include "gui/draw_batch.hpp"
#include "gui/draw_node.hpp"
#include "window/my_gui.hpp"

#include <godot_cpp/classes/line_edit.hpp>

using namespace godot;

namespace wh {
namespace {

/// A plain container needs no canvas item: its children can go into its parent's.
bool needs_item(const GuiNode& node) {
    return node.clip || node.transform || !std::holds_alternative<std::monostate>(node.content);
}

/// Whether a row of a column has been scrolled out of view.
bool is_hidden_row(const GuiNode& node, const Rect2& view) {
    constexpr float feather = 1;
    const auto* box = std::get_if<GuiBoxLayout>(&node.parent->layout);
    return box && box->axis == GUI_Y &&
           (node.rect.get_end().y + feather < view.position.y ||
            node.rect.position.y - feather > view.get_end().y);
}

} // namespace

void MyGui::_draw() {
    if (window_pointer != this || !gui_context.root) {
        return;
    }
    gui_batch_begin_pass(draw_batch);
    const RID item = get_canvas_item();
    const Rect2 view = gui_context.root->rect;
    deferred_draw_nodes.clear();
    draw_gui_node(*gui_context.root, item, view);
    // What follows the pointer goes above everything, and out of its ancestors' clips.
    for (size_t index = 0; index < deferred_draw_nodes.size(); ++index) {
        draw_gui_node(*deferred_draw_nodes[index], item, deferred_draw_nodes[index]->rect);
    }
    draw_text_entry_backings(item);
}

// The engine's text entry has a see-through background, and an entry opens over the button that it edits:
// the button's text, and whatever the entry reaches beyond it, would show through what is typed.
void MyGui::draw_text_entry_backings(const RID& parent) {
    if (temp_line_edits.empty()) {
        return;
    }
    const RID item = gui_canvas_item_acquire(draw_batch, parent);
    const Color backing(theme_properties.color_panel_background, 1);
    for (const auto& [line_edit, entry] : temp_line_edits) {
        gui_draw_quad(draw_batch, line_edit->get_rect(), backing);
    }
    gui_batch_flush(draw_batch, item);
}

/// `view` is the nearest clip around the node.
void MyGui::draw_gui_node(const GuiNode& node, const RID& parent, const Rect2& view) {
    const RID item = needs_item(node) ? gui_draw_node(node, draw_batch, parent) : parent;
    if (&node == stage_node) {
        stage_draw(stage, *this, node.rect, draw_batch, item);
    } else if (&node == pitch_guide_wheel_node) {
        draw_pitch_guide_wheel(node.rect, item);
    }
    const Rect2& inner_view = node.clip ? node.rect : view;
    for (const GuiNode* child = node.first_child; child; child = child->next) {
        // During a drag, a hidden row may hold the node that follows the pointer.
        if (child->floating) {
            deferred_draw_nodes.push_back(child);
        } else if (gui_context.dragging || !is_hidden_row(*child, inner_view)) {
            draw_gui_node(*child, item, inner_view);
        }
    }
}

} // namespace wh
