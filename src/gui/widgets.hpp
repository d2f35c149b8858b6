// Labels, buttons and the widgets that set a value. None keeps state: the caller passes in what to show and
// stores what comes back. Texts are UTF-8, and are copied.
#pragma once

#include "gui/context.hpp"
#include "gui/interaction.hpp"

#include <godot_cpp/classes/texture2d.hpp>

#include <optional>
#include <string_view>

namespace wh {

/// What the user did to a widget, and its outermost node, which the caller may restyle or resize.
struct GuiWidget : GuiInteraction {
    GuiNode& node;
};

/// What the user did to a dial, a slider or a scrollbar.
struct GuiValueChange : GuiInteraction {
    std::optional<float> value; ///< Set in every build in which the widget is being dragged. Always finite.
};

struct GuiTextOptions {
    bool selected = false; ///< Drawn as if held. A checkbox ignores it.
    GuiId id = 0;          ///< 0: derived from the text.
    godot::Vector2 size;   ///< Of the text, inside the margins. 0 on an axis: as measured.
    godot::Color color = gui_white;
    bool match_widest = false; ///< As wide as the widest sibling, like the items of a menu.
};

struct GuiTextureOptions {
    bool selected = false; ///< Drawn as if held.
    GuiId id = 0;          ///< 0: derived from the texture.
    godot::Vector2 size;   ///< Of the whole widget, with its padding. 0 on an axis: the texture's.
    godot::Color modulate = gui_white;
};

/// A text in the context's font, as large as it measures.
GuiNode& gui_label(GuiContext& ctx, std::string_view text, godot::Color color = gui_white);

/// A texture, as large as fits into its parent without changing shape.
GuiNode& gui_image(GuiContext& ctx, const godot::Ref<godot::Texture2D>& texture,
                   godot::Color modulate = gui_white);

GuiWidget gui_text_button(GuiContext& ctx, std::string_view text, const GuiTextOptions& options = {});

/// A button that has no background while it is idle.
GuiWidget gui_list_button(GuiContext& ctx, std::string_view text, const GuiTextOptions& options = {});

/// A list button with a check box before its text.
GuiWidget gui_checkbox_button(GuiContext& ctx, std::string_view text, bool checked,
                              const GuiTextOptions& options = {});

GuiWidget gui_texture_button(GuiContext& ctx, const godot::Ref<godot::Texture2D>& texture,
                             const GuiTextureOptions& options = {});

/// A texture button that has no background unless it is `selected`, whatever the pointer does.
GuiWidget gui_texture_rect(GuiContext& ctx, const godot::Ref<godot::Texture2D>& texture,
                           const GuiTextureOptions& options = {});

/// Makes the node a knob for a value in 0..1, which a drag down or to the right raises.
GuiValueChange gui_dial(GuiContext& ctx, GuiNode& node, float value);

/// Makes the parent of `handle` a track for a value in 0..1. The handle is its first child, of fixed width.
GuiValueChange gui_h_slider(GuiContext& ctx, GuiNode& handle, float value);

/// Content that spans `start` to `start + range`, of which `page` is in view from `value` on.
struct GuiScrollRange {
    float value = 0;
    float page = 0;
    float start = 0;
    float range = 0;
};

/// Makes the parent of `handle` a track, and sizes the handle, its first child, along it. The flags are the
/// handle's or, when it has none, the track's.
GuiValueChange gui_h_scrollbar(GuiContext& ctx, GuiNode& handle, const GuiScrollRange& scroll);
GuiValueChange gui_v_scrollbar(GuiContext& ctx, GuiNode& handle, const GuiScrollRange& scroll);

/// The bar between the panes of the open `gui_h_split`. It shows nothing until the caller gives it a box.
GuiWidget gui_h_split_handle(GuiContext& ctx);

} // namespace wh
