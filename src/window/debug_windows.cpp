// The two floating lists: the undo history, and the commands that begin with what is typed.
#include "window/my_gui.hpp"
#include "window/panel.hpp"

#include <string_view>

using namespace godot;

namespace wh {
namespace {

constexpr float margin = 8;
constexpr float radius = 8;

/// An open floating window.
class Frame {
public:
    Frame(GuiContext& ctx, Align align)
        : place_(gui_begin_margin(ctx, margin, align)), box_(gui_begin_node(ctx)) {
        place_->fill_parent();
        box_->set_size(800, 300).set_box({.fill = Color(0.1f, 0.1f, 0.3f, 0.8f), .radius = radius}).clip =
            true;
    }

    GuiNode& node() const { return *box_; }

private:
    GuiScope place_;
    GuiScope box_;
};

bool opens_group(EditTag tag) {
    return tag == WH_EDIT_TAG_SHORT_UNDO_GROUP_BEGIN || tag == WH_EDIT_TAG_LONG_UNDO_GROUP_BEGIN;
}

bool closes_group(EditTag tag) {
    return tag == WH_EDIT_TAG_SHORT_UNDO_GROUP_END || tag == WH_EDIT_TAG_LONG_UNDO_GROUP_END;
}

void build_edit_row(GuiContext& ctx, EditTag tag, int depth, bool is_next_to_redo) {
    constexpr std::string_view prefix = "WH_EDIT_TAG_";
    const auto row = gui_begin_hbox(ctx);
    row->set_width(gui_fill);
    if (is_next_to_redo) {
        row->set_box({Color(0, 0, 0.3f), radius, 1, Color(1, 1, 1, 0.4f)});
    }
    for (int level = 0; level < depth; ++level) {
        gui_label(ctx, "|", Color(0.5f, 0.5f, 0.5f));
    }
    const Color color = opens_group(tag)    ? Color(0, 1, 0, 0.5f)
                        : closes_group(tag) ? Color(1, 0, 0, 0.5f)
                                            : gui_white;
    gui_label(ctx, edit_tag_info(tag).name + prefix.size(), color);
}

GuiTextField build_search_field(GuiContext& ctx) {
    constexpr int32_t font_size = 16;
    GuiTextField field = gui_line_edit(ctx);
    const float line_height = ctx.font.is_valid() ? ctx.font->get_height(font_size) : font_size;
    field.node.set_size(gui_fill, 2 * line_height)
        .set_box({.fill = Color(0.1f, 0.1f, 0.1f), .radius = radius});
    return field;
}

/// Returns the first that it lists.
WH_Command build_matching_commands(GuiContext& ctx, const String& typed) {
    const auto list = gui_begin_vbox(ctx);
    list->fill_parent();
    const String start = typed.to_lower();
    WH_Command first = WH_Command_None;
    for (int32_t command = WH_Command_None + 1; command < command_count; ++command) {
        if (String(command_name(command)).to_lower().begins_with(start)) {
            gui_label(ctx, command_name(command));
            first = first != WH_Command_None ? first : static_cast<WH_Command>(command);
        }
    }
    return first;
}

} // namespace

void MyGui::build_undo_debug_window(const Panel& panel) {
    GuiContext& ctx = panel.ctx;
    const Frame frame(ctx, Align::Bottom);
    frame.node().id = gui_hash("undo window");
    gui_v_scroll(ctx, frame.node(), std::exchange(undo_window_scroll_to_end, false));
    const auto inside = gui_begin_margin(ctx, margin);
    const auto rows = gui_begin_vbox(ctx, CrossAlign::Start, 0);

    const EditContext& log = edit_context();
    int depth = 0;
    for (int64_t index = 0; index < std::ssize(log.undo_stack); ++index) {
        const EditTag tag = log.undo_stack[index].tag;
        depth -= closes_group(tag) ? 1 : 0;
        build_edit_row(ctx, tag, depth, index == log.undo_cursor);
        depth += opens_group(tag) ? 1 : 0;
    }
}

void MyGui::build_command_window(const Panel& panel) {
    GuiContext& ctx = panel.ctx;
    const Frame frame(ctx, Align::Top);
    const auto inside = gui_begin_margin(ctx, margin);
    const auto column = gui_begin_vbox(ctx, CrossAlign::Start, margin);
    const GuiTextField field = build_search_field(ctx);
    const WH_Command first_match = build_matching_commands(ctx, field.text);
    if (field.submitted || field.editing_ended) {
        model_state().debug_command_window_open = false;
        ctx.rebuild = true;
    }
    if (field.submitted) {
        exe_command(first_match);
    }
}

} // namespace wh
