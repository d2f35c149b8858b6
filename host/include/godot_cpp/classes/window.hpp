// The root window, and the base of the pop-ups, which lie inside it and use its coordinates.
#pragma once

#include <godot_cpp/classes/viewport.hpp>
#include <godot_cpp/variant/rect2i.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/vector2i.hpp>

namespace host {
class Layout;
} // namespace host

namespace godot {

class Window : public Viewport {
    ENGINE_CLASS(Window, Viewport)

public:
    static constexpr int NOTIFICATION_VISIBILITY_CHANGED = 30;

    void set_title(const String& title);
    String get_title() const { return title_; }
    void set_position(const Vector2i& position);
    Vector2i get_position() const;
    void set_size(const Vector2i& size);
    Vector2i get_size() const { return size_; }

    void set_visible(bool visible);
    bool is_visible() const { return visible_; }
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    /// Shows the window at `rect`, or where it is when that is all zero. It never gets smaller than its
    /// contents.
    void popup(const Rect2i& rect = Rect2i(0, 0, 0, 0));
    void popup_on_parent(const Rect2i& parent_rect) { popup(parent_rect); }
    /// Shows the window in the middle of the one it lies over, at least `minsize` large.
    void popup_centered(const Vector2i& minsize = Vector2i());
    /// Brings the keys to this window: a control outside it loses the focus.
    void grab_focus();

    /// While an exclusive window shows, the window it lies over takes no input. That one may have only one
    /// exclusive window at a time: showing a second is an error, though it shows.
    void set_exclusive(bool exclusive) { exclusive_ = exclusive; }
    bool is_exclusive() const { return exclusive_; }
    /// This window, or the exclusive window that shows over it, or the one over that, and so on.
    Window* get_last_exclusive_window() const;

    virtual Vector2 _get_contents_minimum_size() const { return {}; }

protected:
    static void _bind_methods();

private:
    friend class host::Layout;

    String title_;
    Vector2i position_;
    Vector2i size_;
    bool visible_ = true;
    bool exclusive_ = false;
    uint64_t exclusive_child_ =
        0; ///< The instance id of the exclusive window that shows over this; 0 for none.
};

} // namespace godot
