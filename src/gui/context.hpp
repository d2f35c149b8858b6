// What the toolkit carries from one build to the next, and the frame cycle around a build.
#pragma once

#include "gui/arena.hpp"
#include "gui/input.hpp"
#include "gui/node.hpp"
#include "gui/node_index.hpp"
#include "gui/text_metrics.hpp"

#include <godot_cpp/classes/font.hpp>
#include <godot_cpp/classes/packed_scene.hpp>
#include <godot_cpp/classes/ref.hpp>

#include <array>
#include <type_traits>
#include <utility>
#include <vector>

namespace godot {
class LineEdit;
class Node;
} // namespace godot

namespace wh {

/// The buttons that can hold a node.
enum GuiButton : uint8_t { GUI_LEFT, GUI_RIGHT };

/// The engine control behind a text field.
struct GuiLineEditSlot {
    GuiId id = 0;
    godot::LineEdit* control = nullptr; ///< Owned by `GuiContext::line_edit_host`.
    GuiNode* node = nullptr;            ///< Null until the current build has reached the field.
    bool submitted = false;
    bool editing_ended = false;
};

/// One for each host control. It is ready once constructed, and frees what it holds when destroyed.
struct GuiContext {
    // The look, set by the host. Widgets copy what they need, so it may change between two of them.
    godot::Ref<godot::Font> font;
    int32_t font_size = 0;
    float padding = 0; ///< The inner margin of buttons and texture widgets.
    float spacing_v = 0;
    float spacing_h = 0;
    GuiStyle style_button;
    GuiStyle style_button_hover;
    GuiStyle style_button_pressed;
    GuiStyle style_context_menu;
    GuiStyle style_list_hover;
    GuiStyle style_list_selected;
    godot::Node* line_edit_host = nullptr;          ///< See line_edit.hpp for the methods that it must have.
    godot::Ref<godot::PackedScene> line_edit_scene; ///< Its root is a `LineEdit`.

    // Written by the host before a build.
    GuiInput input; ///< Cleared by `gui_end_frame`, so that one build only sees the event.
    godot::Vector2 mouse;

    // The frame cycle.
    bool rebuild = false;   ///< The host clears it before a build, and builds again while it is set.
    bool in_frame = false;  ///< A build is under way.
    bool abandoned = false; ///< See `gui_abandon_build`.
    GuiNode* root = nullptr;
    GuiNode* prev_root = nullptr;
    GuiNode* parent = nullptr; ///< New nodes become its last child.
    FrameArena arena;          ///< Holds the tree of `root`.
    FrameArena prev_arena;     ///< Holds the tree of `prev_root`.
    std::vector<uint32_t> id_stack;

    // The pointer. These are nodes of the previous tree: compare ids, never addresses.
    GuiNode* hovered = nullptr;
    GuiNode* hovered_scrollable = nullptr;
    GuiNode* drop_target = nullptr;
    std::array<GuiNode*, 2> held{};     ///< By `GuiButton`.
    std::array<GuiNode*, 2> released{}; ///< By `GuiButton`, for one build.

    // The hold of the left button.
    GuiNode* active = nullptr; ///< The held node in this build's tree, once the build has reached it.
    bool dragging = false;     ///< It is a drag source, and has moved far enough to count as dragged.
    bool drop_handled = false; ///< Set by the host after a drop: the next build has no drop target.
    godot::Vector2 press_pos;
    godot::Vector2 grab_offset; ///< From the node's position to the pointer, at the press.
    int32_t drag_index = 0;     ///< The place of a held drag source among its siblings.
    float dial_start = 0;

    // The context menu.
    GuiId menu_owner = 0; ///< 0 while none is open.
    godot::Vector2 menu_pos;
    bool menu_close_pending = false;
    bool menu_keep_open = false;

    // The toolkit's own.
    std::vector<GuiLineEditSlot> line_edits;
    GuiNodeIndex prev_nodes;
    GuiTextMetrics text_metrics;
    bool reported_no_font = false;
    bool reported_no_texture = false;
    bool reported_no_line_edit = false;
};

/// Routes `ctx.input` through the last tree and starts a new one, whose root has the given size.
void gui_begin_frame(GuiContext& ctx, godot::Vector2 size);

/// Lays the tree out and settles the menu and the text fields. Every scope of the build has ended by now.
void gui_end_frame(GuiContext& ctx);

/// For a widget whose action has changed what the build is walking over. The caller adds no more widgets and
/// returns to `gui_end_frame`. Asks for a rebuild, which goes on from the last build that was finished.
void gui_abandon_build(GuiContext& ctx);

/// The node that had the id in the previous build, with its final rectangle; null when there was none.
GuiNode* gui_find_prev_node(const GuiContext& ctx, GuiId id);

/// Changes a part of the look until the end of the scope: `GuiOverride tight(ctx.padding, 2);`
template <class T>
class [[nodiscard]] GuiOverride {
public:
    GuiOverride(T& setting, std::type_identity_t<T> value)
        : setting_(setting), saved_(std::exchange(setting, value)) {}
    ~GuiOverride() { setting_ = saved_; }
    GuiOverride(const GuiOverride&) = delete;
    GuiOverride& operator=(const GuiOverride&) = delete;

private:
    T& setting_;
    T saved_;
};

} // namespace wh
