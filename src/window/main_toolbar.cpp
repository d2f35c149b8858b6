// The toolbar at the stage's right edge: the mouse tools, and a button that pastes where it is dropped.
#include "editing/editing.hpp"
#include "window/my_gui.hpp"
#include "window/panel.hpp"

using namespace godot;

namespace wh {
namespace {

constexpr float button_padding = 4;
constexpr float box_padding = 6;
constexpr float toolbar_radius = 14;
constexpr float unavailable_opacity = 0.4f;

struct ToolbarLook {
    bool selected = false;
    bool in_use = false; ///< At work without being selected, as the eraser is under its modifier key.
    float opacity = 1;
};

// The first match wins: selected or held, then hovered, then in use. The flags are compared for
// equality, so hovering counts only as the sole flag, and the in-use colour needs no flag at all.
// While the modifier key erases, the eraser shows `color_in_use`, and turns to the hover fill once
// the pointer is over it. No value means no fill.
std::optional<Color> background_of(const BuildContext& build, GuiInteraction touch, ToolbarLook look) {
    if (look.selected || touch.still_held()) {
        return build.ctx.style_button_pressed.fill;
    }
    if (touch.flags == GUI_HOVERED) {
        return build.ctx.style_button_hover.fill;
    }
    if (touch.flags == 0 && look.in_use) {
        return build.theme.color_in_use;
    }
    return std::nullopt;
}

GuiWidget build_toolbar_icon_button(const BuildContext& build, WH_Command command, const Ref<Texture2D>& icon,
                                    const String& tooltip, ToolbarLook look = {}) {
    const GuiOverride padding(build.ctx.padding, button_padding);
    const GuiWidget button =
        build_icon_button(build, command_name(command), icon, build.theme.main_toolbar_icon_size,
                          Color(gui_white, look.opacity));
    const std::optional<Color> fill = background_of(build, button, look);
    // The box is set even without a fill, so a default style replaces any that the node had.
    button.node.set_box(fill ? GuiStyle{.fill = *fill, .radius = box_radius} : GuiStyle{});
    build.tooltip(button, tooltip, command);
    return button;
}

void build_tools(const BuildContext& build, bool erasing) {
    const Theme& theme = build.theme;
    const auto box = gui_begin_margin(build.ctx, box_padding);
    box->set_box({.fill = theme.color_button_background,
                  .radius = toolbar_radius,
                  .border_width = 1,
                  .border = gui_black});
    const auto column = gui_begin_vbox(build.ctx, CrossAlign::Center);

    // `look` is a copy, and its `selected` is always worked out here, whatever the caller passed.
    const auto tool = [&](WH_MouseToolType type, WH_Command command, const Ref<Texture2D>& icon,
                          const String& tooltip, ToolbarLook look = {}) {
        look.selected = mouse_tool_get() == type;
        // This holds for every build during a press, so the tool may be set repeatedly while the
        // button is down.
        if (build_toolbar_icon_button(build, command, icon, tooltip, look).still_held()) {
            mouse_tool_set_wrapped(type);
            // The buttons above this one have been built with the tool as it was.
            build.ctx.rebuild |= !look.selected && mouse_tool_get() == type;
        }
    };
    tool(WH_MouseToolType_Draw, WH_Command_MouseTool_SetDraw, theme.icon_draw, theme.tooltip_draw);
    tool(WH_MouseToolType_Erase, WH_Command_MouseTool_SetErase, theme.icon_erase, theme.tooltip_erase,
         {.in_use = erasing});
    tool(WH_MouseToolType_MovePlayhead, WH_Command_MouseTool_SetMovePlayhead, theme.icon_play_cursor,
         theme.tooltip_play_cursor);
    tool(WH_MouseToolType_Loop, WH_Command_MouseTool_SetLoop, theme.icon_inner_loop,
         theme.tooltip_inner_loop);
    // Without selected notes the button is only dimmed to 0.4. It still takes a press like the
    // others.
    tool(WH_MouseToolType_EditVelocity, WH_Command_MouseTool_SetEditVelocity, theme.icon_velocity,
         theme.tooltip_velocity, {.opacity = editing_page_has_selected_notes() ? 1 : unavailable_opacity});
    tool(WH_MouseToolType_PageSplit, WH_Command_MouseTool_SetPageSplit, theme.icon_page_split,
         theme.tooltip_page_split);
}

} // namespace

void MyGui::build_main_toolbar(const BuildContext& build) {
    const auto place = begin_placed(build.ctx, scrollbar_clearance, Align::Right);
    const auto column = gui_begin_vbox(build.ctx, CrossAlign::Center);
    build_tools(build, stage_is_erasing());
    // Cleared before the paste button is built, since that button sets it again only while it is
    // dragged over the stage. With nothing copied there is no button, and the preview stays off.
    stage.drag_paste_preview = false;
    if (selection_copy_has_content()) {
        build_drag_paste_button(build);
    }
}

void MyGui::build_drag_paste_button(const BuildContext& build) {
    GuiNode& button =
        build_toolbar_icon_button(build, WH_Command_Edit_Paste, theme_properties.icon_drag_paste,
                                  theme_properties.tooltip_drag_paste)
            .node;
    const GuiInteraction drag = gui_drag_source(build.ctx, button, Drag_Paste, 0, GuiDragLook::StayInPlace);
    // `build_stage` registered the stage for `Drop_Stage` earlier in this same build. Off the
    // stage neither branch runs, so letting go elsewhere pastes nothing.
    if (gui_drop_index(build.ctx, Drop_Stage)) {
        if (drag.held()) {
            stage.drag_paste_preview = drag_paste_over_stage = true;
        } else if (drag.released()) {
            stage_paste_at_cursor(stage);
        }
    }
    GuiTransform& transform = gui_node_transform(build.ctx, button);
    transform.pivot = Vector2(0.5f, 0.5f);
    // `animate_clipboard_change` starts these tweens: the offset runs from 200 to 0 when content
    // first arrives, and the rotation swings 18 degrees each way when content is replaced.
    // `_process` advances them before it builds the frame.
    transform.offset.x = tweens.get_tween_value(AnimObj_DragPasteButton, TweenKey_OffsetX, 0);
    transform.rotation = tweens.get_tween_value(AnimObj_DragPasteButton, TweenKey_Rotation, 0);
}

} // namespace wh
