// What the window's panels build with, and the widgets that several of them share.
#pragma once

#include "gui/gui.hpp"
#include "model/model.hpp"
#include "window/my_gui.hpp"

namespace wh {

/// What a drag carries, and what a drop target takes.
enum DragKind : uint64_t { Drag_PageTab, Drag_Instrument, Drag_Paste };
enum DropKind : uint64_t { Drop_TabRow = 1, Drop_Group, Drop_NewGroup, Drop_Stage };

/// What every builder of a part of the window is handed for one build: the window, its toolkit context and
/// its theme, with the few things that a widget asks of the window.
struct BuildContext {
    MyGui& window;
    GuiContext& ctx;
    const Theme& theme;

    /// Shows the UTF-8 text while the widget is hovered.
    void tooltip(GuiInteraction widget, const char* text) const;
    /// The same, with the command's key.
    void tooltip(GuiInteraction widget, const godot::String& text, WH_Command command) const;

    /// Opens a temporary text entry over the widget, unless that was not on show yet.
    void edit_in_place(const GuiNode& widget, TempLineEditKind kind, EntityId id, const char* text) const;
};

/// Of boxes and buttons, and of the marks and rows inside them.
constexpr float box_radius = 8;
constexpr float small_radius = 4;

/// The padding of buttons that stand close together.
constexpr float tight_padding = 2;

/// What the panels over the stage leave free at its right and bottom edges.
constexpr float scrollbar_clearance = 14;

/// Tells the widgets built in the scope from those of the record's neighbours in a list.
GuiIdScope begin_widgets_of(GuiContext& ctx, EntityId record);

/// A container that lies over the whole of the open one, and puts its child at `align`.
GuiScope begin_placed(GuiContext& ctx, GuiInsets insets, Align align);

/// A container with a rounded background around its child.
GuiScope begin_box(GuiContext& ctx, GuiInsets insets, godot::Color fill, float radius = box_radius);

/// A picture without a background, in a frame of the context's padding. `name` gives it an id that stays when
/// the picture changes.
GuiWidget build_icon_button(const BuildContext& build, const char* name,
                            const godot::Ref<godot::Texture2D>& icon, godot::Vector2 size,
                            godot::Color modulate = gui_white);
inline GuiWidget build_icon_button(const BuildContext& build, const char* name,
                                   const godot::Ref<godot::Texture2D>& icon, float side) {
    return build_icon_button(build, name, icon, {side, side});
}

/// The side of the square buttons that stand beside text buttons.
float square_button_side(const BuildContext& build);

/// The container for a context menu's items.
GuiScope begin_menu_items(GuiContext& ctx);
/// True when the item is pressed. One that is not available is grey, and never is.
bool build_menu_item(GuiContext& ctx, const char* label, bool available = true);
bool build_menu_checkbox(GuiContext& ctx, const char* label, bool checked);

/// Makes the open container the track of a slider for a value in 0..1.
GuiValueChange build_slider_handle(GuiContext& ctx, float value);
/// A slider of the given width and track colour.
GuiValueChange build_slider(GuiContext& ctx, float value, GuiSize width, godot::Color track_color);

} // namespace wh
