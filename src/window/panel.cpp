/*
 * Supplies the shared pieces that panels are put together from: scopes, buttons, menu rows and
 * sliders, and the calls through which a widget reaches the window. The scopes stay open until
 * they are destroyed, so a caller keeps each in a local while it builds the children. Widgets
 * report their input at once, and it is the caller that changes the model. Nothing is stored here
 * between builds.
 */
#include "window/panel.hpp"

using namespace godot;

namespace wh {
namespace {

constexpr float slider_thickness = 12;

} // namespace

void BuildContext::tooltip(GuiInteraction widget, const char* text) const {
    // The window keeps one text for the frame, so of several hovered widgets the last one built
    // wins.
    if (widget.hovered()) {
        window.show_tooltip(String::utf8(text));
    }
}

void BuildContext::tooltip(GuiInteraction widget, const String& text, WH_Command command) const {
    if (widget.hovered()) {
        window.show_tooltip(window.get_tooltip_with_shortcut(text, command));
    }
}

void BuildContext::edit_in_place(const GuiNode& widget, TempLineEditKind kind, EntityId id,
                                 const char* text) const {
    // This build's node has not been laid out yet, so the entry takes its place from the previous
    // build. A widget that was not in that tree opens nothing.
    if (const GuiNode* shown = gui_find_prev_node(ctx, widget.id)) {
        window.open_text_entry(kind, id, shown->rect, String::utf8(text));
    }
}

GuiIdScope begin_widgets_of(GuiContext& ctx, EntityId record) {
    // Records are numbered in sequence, and the toolkit's hash lets close numbers cancel out.
    constexpr uint32_t golden_ratio = 0x9e3779b9;
    // An odd factor maps different 32-bit numbers to different results while spreading neighbours
    // apart: 1 becomes 0x9e3779b9 and 2 wraps to 0x3c6ef372.
    return {ctx, static_cast<uint32_t>(record) * golden_ratio};
}

GuiScope begin_placed(GuiContext& ctx, GuiInsets insets, Align align) {
    return {ctx, gui_make_node(ctx).set_margins(insets, align).fill_parent()};
}

GuiScope begin_box(GuiContext& ctx, GuiInsets insets, Color fill, float radius) {
    return {ctx, gui_make_node(ctx).set_margins(insets).set_box({.fill = fill, .radius = radius})};
}

GuiWidget build_icon_button(const BuildContext& build, const char* name, const Ref<Texture2D>& icon,
                            Vector2 size, Color modulate) {
    return gui_texture_rect(build.ctx, icon,
                            {.id = gui_make_id(build.ctx, name), .size = size, .modulate = modulate});
}

float square_button_side(const BuildContext& build) {
    constexpr float room_around_text = 20;
    // A font size of 16 gives a side of 36.
    return static_cast<float>(build.ctx.font_size) + room_around_text;
}

GuiScope begin_menu_items(GuiContext& ctx) {
    return gui_begin_vbox(ctx, CrossAlign::Start, 0);
}

bool build_menu_item(GuiContext& ctx, const char* label, bool available) {
    const Color grey(0.4f, 0.4f, 0.4f);
    const Color color = available ? gui_white : grey;
    // An unavailable item is still built, so the menu keeps its shape, but its press is swallowed
    // here.
    return gui_list_button(ctx, label, {.color = color, .match_widest = true}).pressed() && available;
}

bool build_menu_checkbox(GuiContext& ctx, const char* label, bool checked) {
    // Reports the press, not the new state; the caller flips the value itself.
    return gui_checkbox_button(ctx, label, checked, {.match_widest = true}).pressed();
}

GuiValueChange build_slider_handle(GuiContext& ctx, float value) {
    // Goes into whichever node is open, so a caller with its own track must have that track's
    // scope open.
    GuiNode& handle = gui_make_node(ctx).set_size(slider_thickness, gui_fill);
    handle.set_box({.fill = Color(0.8f, 0.8f, 0.8f),
                    .radius = slider_thickness / 2,
                    .border_width = 1,
                    .border = Color(0.2f, 0.2f, 0.2f)});
    return gui_h_slider(ctx, handle, value);
}

GuiValueChange build_slider(GuiContext& ctx, float value, GuiSize width, Color track_color) {
    const auto track = gui_begin_node(ctx);
    track->set_size(width, slider_thickness).set_box({.fill = track_color, .radius = slider_thickness / 2});
    return build_slider_handle(ctx, value);
}

} // namespace wh
