// The tree that a build makes. A node says how large it wants to be, how it places its children and what it
// shows; `gui_end_frame` then works out every rectangle.
#pragma once

#include "gui/style.hpp"

#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/vector2.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

namespace godot {
class Font;
class Texture2D;
} // namespace godot

namespace wh {

/// Ties a node to its counterpart in the next build. 0 is no id.
using GuiId = uint32_t;

/// Indexes vectors, and whatever else is kept per axis.
enum GuiAxis : uint8_t { GUI_X, GUI_Y };

enum GuiSizeMode : uint8_t {
    GUI_SIZE_FIT,     ///< As large as the children; but a child that grows makes the node grow likewise.
    GUI_SIZE_FIXED,   ///< So many pixels.
    GUI_SIZE_FILL,    ///< A share of the space that the parent has left.
    GUI_SIZE_PERCENT, ///< A fraction of the parent's space.
    GUI_SIZE_WIDEST,  ///< As large as the children, then widened to the largest sibling.
};

/// What a node asks for on one axis. A plain number is so many pixels.
struct GuiSize {
    GuiSizeMode mode;
    float value;

    constexpr GuiSize(float pixels) : GuiSize(GUI_SIZE_FIXED, pixels) {}
    constexpr GuiSize(GuiSizeMode mode, float value = 0) : mode(mode), value(value) {}
};

inline constexpr GuiSize gui_fit{GUI_SIZE_FIT};
inline constexpr GuiSize gui_fill{GUI_SIZE_FILL};
inline constexpr GuiSize gui_widest{GUI_SIZE_WIDEST};
constexpr GuiSize gui_fraction(float of_parent) {
    return {GUI_SIZE_PERCENT, of_parent};
}

/// How a node takes space from its parent on one axis, as the measure pass resolved it.
struct GuiGrow {
    enum Kind : uint8_t { None, Fill, Percent };
    Kind kind = None;
    float weight = 0;
};

/// Pixels on the four sides. One number stands for all four, two for left and right, then top and bottom.
struct GuiInsets {
    float left, top, right, bottom;

    constexpr GuiInsets(float all = 0) : GuiInsets(all, all) {}
    constexpr GuiInsets(float horizontal, float vertical)
        : GuiInsets(horizontal, vertical, horizontal, vertical) {}
    constexpr GuiInsets(float left, float top, float right, float bottom)
        : left(left), top(top), right(right), bottom(bottom) {}
};

enum class Align : uint8_t { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

/// Where the children of a box lie across it.
enum class CrossAlign : uint8_t { Start, Center, End };

/// Every child at the node's own position, later ones on top. It has no size of its own to fit.
struct GuiOverlay {};

/// The first child, inside margins.
struct GuiMargins {
    GuiInsets insets;
    Align align = Align::TopLeft;
};

/// The children one after another along `axis`.
struct GuiBoxLayout {
    GuiAxis axis = GUI_X;
    CrossAlign align = CrossAlign::Start;
    float spacing = 0;
};

/// The first child, moved along `axis`: the content of a scroll area, or a handle on its track.
struct GuiOffset {
    enum Unit : uint8_t {
        Scroll,      ///< Pixels. Layout limits `amount` so that a larger child still covers the node.
        OfFreeSpace, ///< A fraction of the node's size less the child's.
        OfParent,    ///< A fraction of the node's size.
    };
    GuiAxis axis = GUI_X;
    Unit unit = Scroll;
    float amount = 0;
};

/// The first child at a point, pulled back from the node's right and bottom edges.
struct GuiPopup {
    godot::Vector2 at;
};

using GuiLayout = std::variant<GuiOverlay, GuiMargins, GuiBoxLayout, GuiOffset, GuiPopup>;

struct GuiTextureContent {
    godot::Texture2D* texture = nullptr; ///< Not owned: it has to outlive the draw pass.
    godot::Color modulate = gui_white;
};

struct GuiTextContent {
    godot::Font* font = nullptr; ///< Not owned: it has to outlive the draw pass.
    int32_t font_size = 0;
    const char* text = ""; ///< UTF-8, in the arena of the build.
    godot::Color color = gui_white;
};

/// The host draws the node itself.
struct GuiCustomContent {};

using GuiContent =
    std::variant<std::monostate, GuiStyle, GuiTextureContent, GuiTextContent, GuiCustomContent>;

/// Moves a node and its subtree when they are drawn. Layout and hit tests ignore it.
struct GuiTransform {
    enum Kind : uint8_t { MoveBy, PlaceAt };
    Kind kind = MoveBy;
    godot::Vector2 offset;
    godot::Vector2 pivot; ///< A fraction of the node's size.
    float rotation = 0;   ///< Radians, anticlockwise on screen.
};

/// Makes a node a drag source, a drop target or both. Kinds and data mean what the host says they mean.
struct GuiDragPayload {
    bool source = false;
    bool follow_mouse = false;
    uint64_t kind = 0;
    uint64_t data = 0;
    uint64_t accept_kind = 0; ///< 0: not a drop target.
    uint64_t accept_data = 0;
};

using GuiHitTest = bool (*)(godot::Vector2 point, godot::Rect2 rect);

/// Lives in the arena of its build, and so stays valid until the build after the next one begins.
struct GuiNode {
    GuiId id = 0;
    bool clip = false;     ///< The subtree is drawn only inside `rect`.
    bool floating = false; ///< The subtree is drawn after the rest of the tree.
    bool clickable = false;
    bool scrollable = false;

    GuiNode* parent = nullptr;
    GuiNode* first_child = nullptr;
    GuiNode* last_child = nullptr;
    GuiNode* prev = nullptr;
    GuiNode* next = nullptr;

    std::array<GuiSize, 2> size{gui_fit, gui_fit};
    std::array<GuiGrow, 2> grow;
    godot::Rect2 rect; ///< In the host's coordinates, once the frame has ended.
    /// Width over height. With it the node takes as much of its parent as keeps that shape, except in a box.
    std::optional<float> aspect;
    std::optional<float> split_position;
    GuiLayout layout;

    GuiContent content;
    GuiTransform* transform = nullptr;
    GuiDragPayload* drag = nullptr;
    GuiHitTest hit_test = nullptr; ///< Stands in for the test against `rect`.

    GuiNode& set_size(GuiSize width, GuiSize height) {
        size = {width, height};
        return *this;
    }
    GuiNode& set_width(GuiSize width) { return set_size(width, size[GUI_Y]); }
    GuiNode& fill_parent() { return set_size(gui_fill, gui_fill); }

    GuiNode& set_margins(GuiInsets insets, Align align = Align::TopLeft) {
        layout = GuiMargins{insets, align};
        return *this;
    }
    GuiNode& set_box(const GuiStyle& style) {
        content = style;
        return *this;
    }
    void remove_children() { first_child = last_child = nullptr; }
};

/// Whether `node`, which may be null, or one of its ancestors has the id.
bool gui_id_in_chain(const GuiNode* node, GuiId id);

} // namespace wh
