// The toolbar at the stage's right edge: the mouse tools, and the button that is dragged onto the stage to
// paste.
#include "editing/editing.hpp"
#include "window/my_gui.hpp"
#include "window/panel.hpp"

using namespace godot;

namespace wh {
namespace {

struct ToolbarLook {
    bool selected = false;
    bool in_use = false; ///< At work without being selected, as the eraser is while its modifier is held.
    float opacity = 1;
};

std::optional<GuiStyle> toolbar_button_style(const Panel& panel, GuiInteraction touch, ToolbarLook look) {
    const auto borderless = [](const GuiStyle& style, Color fill) { return GuiStyle{fill, style.radius}; };
    const GuiContext& ctx = panel.ctx;
    if (look.selected || touch.still_held()) {
        return borderless(ctx.style_button_pressed, ctx.style_button_pressed.fill);
    }
    if (touch.flags == GUI_HOVERED) {
        return borderless(ctx.style_button_hover, ctx.style_button_hover.fill);
    }
    if (touch.flags == 0 && look.in_use) {
        return borderless(ctx.style_button, panel.theme.color_in_use);
    }
    return std::nullopt;
}

GuiWidget build_toolbar_icon_button(const Panel& panel, WH_Command command, const Ref<Texture2D>& icon,
                                    const String& tooltip, ToolbarLook look = {}) {
    const auto button = gui_begin_margin(panel.ctx, 4, Align::Center);
    button->set_size(panel.theme.main_toolbar_icon_size.x, panel.theme.main_toolbar_icon_size.y);
    const GuiInteraction touch = gui_interact_named(panel.ctx, *button, command_name(command));
    if (const auto style = toolbar_button_style(panel, touch, look)) {
        button->set_box(*style);
    }
    gui_image(panel.ctx, icon, Color(1, 1, 1, look.opacity));
    panel.tooltip(touch, tooltip, command);
    return {touch, *button};
}

void build_tools(const Panel& panel, bool erasing) {
    const Theme& theme = panel.theme;
    const auto box = gui_begin_margin(panel.ctx, 6);
    box->set_box({theme.color_button_background, 14, 1, gui_black});
    const auto column = gui_begin_vbox(panel.ctx, CrossAlign::Center);

    const auto tool = [&](WH_MouseToolType type, WH_Command command, const Ref<Texture2D>& icon,
                          const String& tooltip, ToolbarLook look = {}) {
        look.selected = mouse_tool_get() == type;
        if (build_toolbar_icon_button(panel, command, icon, tooltip, look).still_held()) {
            mouse_tool_set_wrapped(type);
            // The buttons above this one have been built with the tool as it was.
            panel.ctx.rebuild |= !look.selected && mouse_tool_get() == type;
        }
    };
    tool(WH_MouseToolType_Draw, WH_Command_MouseTool_SetDraw, theme.icon_draw, theme.tooltip_draw);
    tool(WH_MouseToolType_Erase, WH_Command_MouseTool_SetErase, theme.icon_erase, theme.tooltip_erase,
         {.in_use = erasing});
    tool(WH_MouseToolType_MovePlayhead, WH_Command_MouseTool_SetMovePlayhead, theme.icon_play_cursor,
         theme.tooltip_play_cursor);
    tool(WH_MouseToolType_Loop, WH_Command_MouseTool_SetLoop, theme.icon_inner_loop,
         theme.tooltip_inner_loop);
    tool(WH_MouseToolType_EditVelocity, WH_Command_MouseTool_SetEditVelocity, theme.icon_velocity,
         theme.tooltip_velocity, {.opacity = editing_page_has_selected_notes() ? 1.0f : 0.4f});
    tool(WH_MouseToolType_PageSplit, WH_Command_MouseTool_SetPageSplit, theme.icon_page_split,
         theme.tooltip_page_split);
}

} // namespace

void MyGui::build_main_toolbar(const Panel& panel) {
    const auto place = gui_begin_margin(panel.ctx, 14, Align::Right);
    place->fill_parent();
    const auto column = gui_begin_vbox(panel.ctx, CrossAlign::Center);
    build_tools(panel, stage.interaction_mode == StageInteractionMode::Erase);
    stage.drag_paste_preview = false;
    if (selection_copy_has_content()) {
        build_drag_paste_button(panel);
    }
}

void MyGui::build_drag_paste_button(const Panel& panel) {
    GuiNode& button = build_toolbar_icon_button(panel, WH_Command_Edit_Paste, theme_.icon_drag_paste,
                                                theme_.tooltip_drag_paste)
                          .node;
    const GuiInteraction drag = gui_drag_source(panel.ctx, button, Drag_Paste, 0, GuiDragLook::StayInPlace);
    if (gui_drop_index(panel.ctx, Drop_Stage)) {
        if (drag.held()) {
            stage.drag_paste_preview = drag_paste_over_stage = true;
        } else if (drag.released()) {
            stage_paste_at_cursor(stage);
        }
    }
    GuiTransform& transform = gui_node_transform(panel.ctx, button);
    transform.pivot = Vector2(0.5f, 0.5f);
    transform.offset.x = tweens.get_tween_value(AnimObj_DragPasteButton, TweenKey_OffsetX, 0);
    transform.rotation = tweens.get_tween_value(AnimObj_DragPasteButton, TweenKey_Rotation, 0);
}

} // namespace wh
