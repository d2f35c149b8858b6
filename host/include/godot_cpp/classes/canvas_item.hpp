// A node that is drawn: it owns one item of the rendering server's canvas.
#pragma once

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/rid.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace godot {

class CanvasItem : public Node {
    ENGINE_CLASS(CanvasItem, Node)

public:
    static constexpr int NOTIFICATION_DRAW = 30;
    static constexpr int NOTIFICATION_VISIBILITY_CHANGED = 31;

    CanvasItem();
    ~CanvasItem() override;

    RID get_canvas_item() const { return canvas_item_; }
    void set_visible(bool visible);
    bool is_visible() const { return visible_; }
    bool is_visible_in_tree() const;
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    /// Clears the item and calls `_draw` once, later in this frame.
    void queue_redraw();
    Rect2 get_viewport_rect() const;
    Vector2 get_local_mouse_position() const;
    Vector2 get_global_mouse_position() const;

    virtual void _draw() {}

    template <typename T>
    static void register_virtuals() {
        Node::register_virtuals<T>();
        ENGINE_VIRTUAL(_draw)
    }

protected:
    static void _bind_methods();
    void _notification(int what);

private:
    void run_queued_redraw();

    RID canvas_item_;
    bool visible_ = true;
    bool redraw_queued_ = false;
};

} // namespace godot
