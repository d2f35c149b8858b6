// A rectangle of the user interface: anchors, focus, pointer input, tooltip and cursor shape.
#pragma once

#include <godot_cpp/classes/canvas_item.hpp>
#include <godot_cpp/classes/global_constants.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/vector2.hpp>

namespace host {
// Places a control by four anchors and four offsets, and keeps the resulting rectangle for the
// getters to read without working it out again. Changes of place and size go through the
// out-of-line setters, while the mouse filter, tooltip and cursor shape are plain values stored
// inline. Pointer and key events reach a subclass through `_gui_input`, and the room it needs is
// asked for through `_get_minimum_size`.
class Layout;
} // namespace host

namespace godot {

class Control : public CanvasItem {
    ENGINE_CLASS(Control, CanvasItem)

public:
    enum FocusMode { FOCUS_NONE = 0, FOCUS_CLICK = 1, FOCUS_ALL = 2 };
    enum CursorShape {
        CURSOR_ARROW = 0,
        CURSOR_IBEAM = 1,
        CURSOR_POINTING_HAND = 2,
        CURSOR_CROSS = 3,
        CURSOR_WAIT = 4,
        CURSOR_BUSY = 5,
        CURSOR_DRAG = 6,
        CURSOR_CAN_DROP = 7,
        CURSOR_FORBIDDEN = 8,
        CURSOR_VSIZE = 9,
        CURSOR_HSIZE = 10,
        CURSOR_BDIAGSIZE = 11,
        CURSOR_FDIAGSIZE = 12,
        CURSOR_MOVE = 13,
        CURSOR_VSPLIT = 14,
        CURSOR_HSPLIT = 15,
        CURSOR_HELP = 16,
    };
    // Up to 8 the four anchors meet in one point; 9 to 14 stretch along one axis and 15 along
    // both. `PRESET_BOTTOM_WIDE`, for example, means left 0, top 1, right 1 and bottom 1.
    enum LayoutPreset {
        PRESET_TOP_LEFT = 0,
        PRESET_TOP_RIGHT = 1,
        PRESET_BOTTOM_LEFT = 2,
        PRESET_BOTTOM_RIGHT = 3,
        PRESET_CENTER_LEFT = 4,
        PRESET_CENTER_TOP = 5,
        PRESET_CENTER_RIGHT = 6,
        PRESET_CENTER_BOTTOM = 7,
        PRESET_CENTER = 8,
        PRESET_LEFT_WIDE = 9,
        PRESET_TOP_WIDE = 10,
        PRESET_RIGHT_WIDE = 11,
        PRESET_BOTTOM_WIDE = 12,
        PRESET_VCENTER_WIDE = 13,
        PRESET_HCENTER_WIDE = 14,
        PRESET_FULL_RECT = 15,
    };
    enum GrowDirection { GROW_DIRECTION_BEGIN = 0, GROW_DIRECTION_END = 1, GROW_DIRECTION_BOTH = 2 };
    // STOP ends a pointer event at this control, PASS lets an unaccepted one go on to the parent,
    // and IGNORE keeps the control out of it.
    enum MouseFilter { MOUSE_FILTER_STOP = 0, MOUSE_FILTER_PASS = 1, MOUSE_FILTER_IGNORE = 2 };

    // `_notification` also gets the numbers of the base classes, so these must differ from those
    // of Node, such as 10, 13 and 1002.
    static constexpr int NOTIFICATION_RESIZED = 40;
    static constexpr int NOTIFICATION_MOUSE_ENTER = 41;
    static constexpr int NOTIFICATION_MOUSE_EXIT = 42;
    static constexpr int NOTIFICATION_FOCUS_ENTER = 43;
    static constexpr int NOTIFICATION_FOCUS_EXIT = 44;

    /// Each edge lies at its anchor, a fraction of the parent's size, plus its offset in pixels.
    void set_anchor(Side side, float anchor, bool keep_offset = false, bool push_opposite_anchor = true);
    // The side is used as an index unchecked, so it must be 0 to 3.
    float get_anchor(Side side) const { return anchors_[side]; }
    void set_anchors_preset(LayoutPreset preset, bool keep_offsets = false);
    void set_offset(Side side, float offset);
    float get_offset(Side side) const { return offsets_[side]; }
    void set_h_grow_direction(GrowDirection direction);
    GrowDirection get_h_grow_direction() const { return grow_[0]; }
    void set_v_grow_direction(GrowDirection direction);
    GrowDirection get_v_grow_direction() const { return grow_[1]; }

    void set_position(const Vector2& position, bool keep_offsets = false);
    Vector2 get_position() const { return rect_.position; }
    Vector2 get_global_position() const;
    /// The size never falls below `get_combined_minimum_size`.
    void set_size(const Vector2& size, bool keep_offsets = false);
    Vector2 get_size() const { return rect_.size; }
    Rect2 get_rect() const { return rect_; }
    // The size is the stored one; no scale is applied to it here.
    Rect2 get_global_rect() const { return {get_global_position(), rect_.size}; }
    Vector2 get_parent_area_size() const;
    void set_custom_minimum_size(const Vector2& size);
    Vector2 get_custom_minimum_size() const { return custom_minimum_size_; }
    Vector2 get_combined_minimum_size() const;
    // To be called when something that `_get_minimum_size` depends on has changed, such as a text
    // or a font.
    void update_minimum_size();
    void set_clip_contents(bool enable);
    bool is_clipping_contents() { return clip_contents_; }

    void set_focus_mode(FocusMode mode);
    FocusMode get_focus_mode() const { return focus_mode_; }
    bool has_focus() const;
    /// Refused, with a warning, while the focus mode is `FOCUS_NONE`.
    void grab_focus();
    void release_focus();

    void set_mouse_filter(MouseFilter filter) { mouse_filter_ = filter; }
    MouseFilter get_mouse_filter() const { return mouse_filter_; }
    // Meant for use within `_gui_input`: it marks the event as handled, so that it goes no
    // further.
    void accept_event();
    void set_tooltip_text(const String& hint) { tooltip_text_ = hint; }
    String get_tooltip_text() const { return tooltip_text_; }
    void set_default_cursor_shape(CursorShape shape) { cursor_shape_ = shape; }
    CursorShape get_default_cursor_shape() const { return cursor_shape_; }

    virtual Vector2 _get_minimum_size() const { return {}; }
    /// Pointer positions are the control's own.
    virtual void _gui_input(const Ref<InputEvent>& /*event*/) {}

    template <typename T>
    static void register_virtuals() {
        // The base's callbacks have to be registered for `T` too; without this call a subclass's
        // overrides of them would be left out.
        CanvasItem::register_virtuals<T>();
        ENGINE_VIRTUAL(_gui_input)
    }

protected:
    static void _bind_methods();
    void _notification(int what);

private:
    friend class host::Layout;

    // Keeps the offset, so the edge moves with its anchor: with an offset of 10 in a parent 200
    // wide, going from 0 to 0.5 moves the left edge from 10 to 110.
    void set_stored_anchor(Side side, float anchor) { set_anchor(side, anchor, true); }

    // Indexed by `Side`: left, top, right, bottom. While all are 0, offsets of 10, 20, 110 and 60
    // give the position (10, 20) and the size (100, 40).
    float anchors_[4] = {};
    float offsets_[4] = {};
    // Horizontal first, then vertical. This is where the control extends when its minimum size
    // exceeds the room between its edges.
    GrowDirection grow_[2] = {GROW_DIRECTION_END, GROW_DIRECTION_END};
    Rect2 rect_;
    Vector2 custom_minimum_size_;
    String tooltip_text_;
    // With this default a control can't take the focus until a mode is set.
    FocusMode focus_mode_ = FOCUS_NONE;
    MouseFilter mouse_filter_ = MOUSE_FILTER_STOP;
    CursorShape cursor_shape_ = CURSOR_ARROW;
    bool clip_contents_ = false;
};

} // namespace godot

// A bound method can pass an enum through Variant only with such a cast, so a new enum needs its
// own line.
VARIANT_ENUM_CAST(Control::FocusMode);
VARIANT_ENUM_CAST(Control::CursorShape);
VARIANT_ENUM_CAST(Control::LayoutPreset);
VARIANT_ENUM_CAST(Control::GrowDirection);
VARIANT_ENUM_CAST(Control::MouseFilter);
