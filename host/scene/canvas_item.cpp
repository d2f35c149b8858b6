/*
 * Ties a node to an entry in the shared canvas that is created and freed with it. Entering the
 * tree sets the entry's parent and numbers the siblings; leaving clears the parent, which takes
 * the node's subtree out of the picture. Redraws are gathered: `queue_redraw` defers a single
 * call, which wipes the old commands and lets the notification, the signal and `_draw` record new
 * ones.
 */
#include "scene/properties.hpp"
#include "scene/services.hpp"
#include "scene/tree.hpp"

#include <godot_cpp/classes/canvas_item.hpp>
#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/viewport.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include <utility>

using host::services;

namespace godot {
namespace {

// Skips children whose own flag is off: they stay unseen whichever way the parent changes, so
// their subtrees hear nothing.
void announce_visibility(CanvasItem& item) {
    item.notification(CanvasItem::NOTIFICATION_VISIBILITY_CHANGED);
    item.emit_signal("visibility_changed");
    for (int32_t index = 0; index < item.get_child_count(); ++index) {
        CanvasItem* child = Object::cast_to<CanvasItem>(item.get_child(index));
        if (child && child->is_visible()) {
            announce_visibility(*child);
        }
    }
}

/// Places the item under its parent's, above those of its earlier siblings.
void attach_to_canvas(const CanvasItem& item) {
    host::Canvas& canvas = services().canvas;
    const CanvasItem* parent = Object::cast_to<CanvasItem>(item.get_parent());
    // A node whose parent is no `CanvasItem` hangs directly from the root.
    canvas.edit(item.get_canvas_item())->parent = parent ? parent->get_canvas_item() : canvas.root();
    int32_t draw_index = 0;
    // The siblings are all renumbered, because a node inserted between others shifts those after
    // it. Other nodes use up no number: canvas item, plain node, canvas item gives 0 and 1.
    for (Node* node : host::Tree::children(*item.get_parent())) {
        if (const CanvasItem* sibling = Object::cast_to<CanvasItem>(node)) {
            canvas.edit(sibling->get_canvas_item())->draw_index = draw_index++;
        }
    }
}

} // namespace

CanvasItem::CanvasItem() : canvas_item_(services().canvas.create_item()) {}

CanvasItem::~CanvasItem() {
    services().canvas.free(canvas_item_);
}

void CanvasItem::set_visible(bool visible) {
    // `exchange` returns the old flag, so setting the same value again announces nothing.
    if (std::exchange(visible_, visible) == visible) {
        return;
    }
    services().canvas.edit(canvas_item_)->visible = visible;
    if (is_inside_tree()) {
        announce_visibility(*this);
    }
}

bool CanvasItem::is_visible_in_tree() const {
    const CanvasItem* parent = cast_to<CanvasItem>(get_parent());
    // The walk ends at the first parent that is no `CanvasItem`; a hidden item above such a node
    // doesn't count.
    return is_inside_tree() && visible_ && (!parent || parent->is_visible_in_tree());
}

void CanvasItem::queue_redraw() {
    // The tree test must come first: a flag set outside the tree would have no deferred call to
    // clear it and would block later requests.
    if (is_inside_tree() && !std::exchange(redraw_queued_, true)) {
        callable_mp(this, &CanvasItem::run_queued_redraw).call_deferred();
    }
}

void CanvasItem::run_queued_redraw() {
    // Wiped even when the item is hidden. Showing it again queues a new redraw through
    // `NOTIFICATION_VISIBILITY_CHANGED`.
    services().canvas.edit(canvas_item_)->clear();
    if (is_visible_in_tree()) {
        notification(NOTIFICATION_DRAW);
        emit_signal("draw");
        _draw();
    }
    // Cleared last, so a redraw that is asked for while drawing is dropped.
    redraw_queued_ = false;
}

Rect2 CanvasItem::get_viewport_rect() const {
    ERR_FAIL_COND_V(!is_inside_tree(), Rect2());
    return get_viewport()->get_visible_rect();
}

Vector2 CanvasItem::get_local_mouse_position() const {
    const Control* control = cast_to<Control>(this);
    // With the mouse at (50, 40), a control at (30, 10) gets (20, 30). An item that is no control
    // gets the global position.
    return get_global_mouse_position() - (control ? control->get_global_position() : Vector2());
}

Vector2 CanvasItem::get_global_mouse_position() const {
    ERR_FAIL_COND_V(!is_inside_tree(), Vector2());
    return get_viewport()->get_mouse_position();
}

void CanvasItem::_notification(int what) {
    if (what == NOTIFICATION_ENTER_TREE) {
        attach_to_canvas(*this);
    } else if (what == NOTIFICATION_EXIT_TREE) {
        // An empty RID matches no slot, so `layers` no longer reaches the item.
        services().canvas.edit(canvas_item_)->parent = RID();
    }
    if (what == NOTIFICATION_ENTER_TREE || what == NOTIFICATION_VISIBILITY_CHANGED) {
        services().widgets.changed(*this);
        // `queue_redraw` ignores requests made outside the tree, so entering it has to ask for the
        // first one.
        queue_redraw();
    }
}

void CanvasItem::_bind_methods() {
    host::bind_property(Variant::BOOL, "visible", &CanvasItem::set_visible, &CanvasItem::is_visible,
                        {.getter = "is_visible"});
    ClassDB::bind_method(D_METHOD("queue_redraw"), &CanvasItem::queue_redraw);
    ADD_SIGNAL(MethodInfo("draw"));
    ADD_SIGNAL(MethodInfo("visibility_changed"));
}

} // namespace godot
