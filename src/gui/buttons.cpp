#include "gui/containers.hpp"
#include "gui/ids.hpp"
#include "gui/internal.hpp"
#include "gui/widgets.hpp"

using namespace godot;

namespace wh {
namespace {

constexpr float list_padding = 4;

Vector2 measure_text(GuiContext& ctx, std::string_view text) {
    if (ctx.font.is_null()) {
        gui_report_once(ctx.reported_no_font, "The window has no font, so its texts are not drawn.");
        return {};
    }
    return ctx.text_metrics.measure(ctx.font, ctx.font_size, text);
}

Vector2 size_of(const Ref<Texture2D>& texture) {
    return texture.is_valid() ? texture->get_size() : Vector2();
}

GuiId seed_of(const Ref<Texture2D>& texture) {
    return texture.is_valid() ? static_cast<GuiId>(texture->get_rid().get_id()) : 0;
}

void set_size_or(GuiNode& node, Vector2 wanted, Vector2 natural) {
    node.set_size(wanted.x != 0 ? wanted.x : natural.x, wanted.y != 0 ? wanted.y : natural.y);
}

GuiNode& add_text(GuiContext& ctx, std::string_view text, Color color, Vector2 size) {
    GuiNode& node = gui_make_node(ctx);
    set_size_or(node, size, measure_text(ctx, text));
    node.content = GuiTextContent{ctx.font.ptr(), ctx.font_size, gui_arena_copy(ctx.arena, text), color};
    return node;
}

void add_check_box(GuiContext& ctx, bool checked) {
    constexpr float side = 16;
    constexpr float mark_inset = 2;
    constexpr float radius = 2;
    const Color mark_color(0.2f, 0.2f, 0.2f);
    const GuiScope box = gui_begin_margin(ctx, mark_inset, Align::Center);
    box->set_size(side, side).set_box({.fill = gui_white, .radius = radius});
    if (checked) {
        gui_make_node(ctx).fill_parent().set_box({.fill = mark_color, .radius = radius});
    }
}

const GuiStyle& button_style(const GuiContext& ctx, GuiInteraction interaction, bool selected) {
    if (selected || interaction.held()) {
        return ctx.style_button_pressed;
    }
    return interaction.hovered() ? ctx.style_button_hover : ctx.style_button;
}

GuiStyle list_style(const GuiContext& ctx, GuiInteraction interaction, bool selected) {
    if (selected || interaction.held()) {
        return ctx.style_list_selected;
    }
    return interaction.hovered() ? ctx.style_list_hover : GuiStyle{};
}

// The outermost node of a button, still without its box and its children.
GuiWidget add_frame(GuiContext& ctx, GuiId id, GuiId seed, float padding, Align align) {
    GuiNode& node = gui_make_node(ctx, id).set_margins(padding, align);
    return {gui_interact(ctx, node, seed), node};
}

GuiWidget add_text_frame(GuiContext& ctx, std::string_view text, const GuiTextOptions& options, float padding,
                         Align align) {
    const GuiWidget frame = add_frame(ctx, options.id, gui_hash(text), padding, align);
    frame.node.set_width(options.match_widest ? gui_widest : gui_fit);
    return frame;
}

GuiWidget add_framed_texture(GuiContext& ctx, const Ref<Texture2D>& texture,
                             const GuiTextureOptions& options) {
    const GuiWidget frame = add_frame(ctx, options.id, seed_of(texture), ctx.padding, Align::Center);
    set_size_or(frame.node, options.size, size_of(texture));
    const GuiScope inside(ctx, frame.node);
    gui_image(ctx, texture, options.modulate);
    return frame;
}

} // namespace

GuiNode& gui_label(GuiContext& ctx, std::string_view text, Color color) {
    return add_text(ctx, text, color, {});
}

GuiNode& gui_image(GuiContext& ctx, const Ref<Texture2D>& texture, Color modulate) {
    if (texture.is_null()) {
        gui_report_once(ctx.reported_no_texture, "An icon of the window has no texture, so it is not drawn.");
    }
    const Vector2 size = size_of(texture);
    GuiNode& node = gui_make_node(ctx);
    node.aspect = size.x > 0 && size.y > 0 ? size.x / size.y : 1;
    node.content = GuiTextureContent{texture.ptr(), modulate};
    return node;
}

GuiWidget gui_text_button(GuiContext& ctx, std::string_view text, const GuiTextOptions& options) {
    const GuiWidget button = add_text_frame(ctx, text, options, ctx.padding, Align::Center);
    const GuiScope inside(ctx, button.node.set_box(button_style(ctx, button, options.selected)));
    add_text(ctx, text, options.color, options.size);
    return button;
}

GuiWidget gui_list_button(GuiContext& ctx, std::string_view text, const GuiTextOptions& options) {
    const GuiWidget button = add_text_frame(ctx, text, options, list_padding, Align::TopLeft);
    const GuiScope inside(ctx, button.node.set_box(list_style(ctx, button, options.selected)));
    add_text(ctx, text, options.color, options.size);
    return button;
}

GuiWidget gui_checkbox_button(GuiContext& ctx, std::string_view text, bool checked,
                              const GuiTextOptions& options) {
    constexpr float gap = 8;
    const GuiWidget button = add_text_frame(ctx, text, options, list_padding, Align::TopLeft);
    const GuiScope inside(ctx, button.node.set_box(list_style(ctx, button, false)));
    const GuiScope row = gui_begin_hbox(ctx, CrossAlign::Center, gap);
    add_check_box(ctx, checked);
    add_text(ctx, text, options.color, options.size);
    return button;
}

GuiWidget gui_texture_button(GuiContext& ctx, const Ref<Texture2D>& texture,
                             const GuiTextureOptions& options) {
    const GuiWidget button = add_framed_texture(ctx, texture, options);
    button.node.set_box(button_style(ctx, button, options.selected));
    return button;
}

GuiWidget gui_texture_rect(GuiContext& ctx, const Ref<Texture2D>& texture, const GuiTextureOptions& options) {
    const GuiWidget button = add_framed_texture(ctx, texture, options);
    button.node.set_box(options.selected ? ctx.style_button_pressed : GuiStyle{});
    return button;
}

} // namespace wh
