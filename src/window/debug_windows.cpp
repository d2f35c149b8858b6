// The two floating lists: the undo history, and the commands that begin with what is typed.
#include "editing/arithmetic.hpp"
#include "window/my_gui.hpp"
#include "window/panel.hpp"

#include <algorithm>
#include <string_view>

using namespace godot;

namespace wh {
namespace {

constexpr float margin = 8;
constexpr float frame_width = 800;
constexpr float frame_height = 300;

// The caller must keep the returned scope in a local, as nodes built while it lives go inside the
// frame. The row counts below rely on the fixed height and on the clip, which cuts off what
// reaches past it.
GuiScope begin_floating_window(GuiContext& ctx, GuiId id = 0) {
    GuiNode& frame = gui_make_node(ctx, id).set_size(frame_width, frame_height);
    // Opaque, as the lines of the window below would run through its text.
    frame.set_box({.fill = Color(0.1f, 0.1f, 0.3f), .radius = box_radius}).clip = true;
    return {ctx, frame};
}

// Without a valid font, the font size stands in for the height, so 16 gives 16.
float line_height(const GuiContext& ctx, int32_t font_size) {
    return ctx.font.is_valid() ? ctx.font->get_height(font_size) : static_cast<float>(font_size);
}

void build_edit_row(GuiContext& ctx, EditTag tag, int depth, bool is_next_to_redo) {
    // Each tag's name must begin with this, as its 12 characters are skipped by count, without a
    // comparison.
    constexpr std::string_view prefix = "WH_EDIT_TAG_";
    const Color grey(0.5f, 0.5f, 0.5f);
    const Color green(0, 1, 0, 0.5f);
    const Color red(1, 0, 0, 0.5f);
    const auto row = gui_begin_hbox(ctx);
    row->set_width(gui_fill);
    if (is_next_to_redo) {
        row->set_box({.fill = Color(0, 0, 0.3f),
                      .radius = box_radius,
                      .border_width = 1,
                      .border = Color(gui_white, 0.4f)});
    }
    for (int level = 0; level < depth; ++level) {
        gui_label(ctx, "|", grey);
    }
    const int nesting = nesting_of(tag);
    gui_label(ctx, edit_tag_info(tag).name + prefix.size(),
              nesting > 0   ? green
              : nesting < 0 ? red
                            : gui_white);
}

/// A history can be very long, so blank space stands for the rows that are out of view.
void build_edit_rows(GuiContext& ctx, float scrolled) {
    const EditContext& log = edit_context();
    const float row_height = std::max(line_height(ctx, ctx.font_size), 1.0f);
    const int64_t count = std::ssize(log.undo_stack);
    // The top and the bottom edge may each cut through a row.
    const int64_t shown = std::min(saturating_floor(frame_height / row_height) + 2, count);
    // At a row height of 20, 17 rows are built: scrolled to 208 in a history of 100, they are rows
    // 10 to 26, with blank space for 10 above and 73 below. The margin is taken off because the
    // rows start that far down. The clamp keeps the range inside the stack, also when it is empty.
    const int64_t first =
        std::clamp<int64_t>(saturating_floor((scrolled - margin) / row_height), 0, count - shown);
    const auto leave_room_for = [&](int64_t rows) {
        gui_make_node(ctx).set_size(gui_fill, static_cast<float>(rows) * row_height);
    };

    // The nesting of the skipped rows still counts, so the sum runs over the whole history before
    // the first row built.
    int depth = 0;
    std::for_each_n(log.undo_stack.begin(), first,
                    [&](const EditRecord& edit) { depth += nesting_of(edit.tag); });
    leave_room_for(first);
    for (int64_t index = first; index < first + shown; ++index) {
        const EditTag tag = log.undo_stack[index].tag;
        // The lower of the two depths puts an opening and its closing tag on the same level: for
        // +1, 0, -1 the rows get 0, 1, 0.
        const int depth_before = std::exchange(depth, depth + nesting_of(tag));
        build_edit_row(ctx, tag, std::min(depth_before, depth), index == log.undo_cursor);
    }
    leave_room_for(count - first - shown);
}

float search_field_height(const GuiContext& ctx) {
    constexpr int32_t font_size = 16;
    return 2 * line_height(ctx, font_size);
}

GuiTextField build_search_field(GuiContext& ctx) {
    GuiTextField field = gui_line_edit(ctx);
    field.node.set_size(gui_fill, search_field_height(ctx))
        .set_box({.fill = Color(0.1f, 0.1f, 0.1f), .radius = box_radius});
    return field;
}

/// Below the search field, between the window's margins, with the list's spacing between each two.
int64_t whole_rows_in_view(const GuiContext& ctx) {
    const float room = frame_height - 3 * margin - search_field_height(ctx);
    // As n rows have only n - 1 gaps, one spacing is added to the room. With a row of 16, a
    // spacing of 4 and a room of 244, 248 / 20 gives 12 rows.
    const float pitch = std::max(line_height(ctx, ctx.font_size) + ctx.spacing_v, 1.0f);
    return std::max<int64_t>(saturating_floor((room + ctx.spacing_v) / pitch), 1);
}

/// Lists as many as fit whole, and returns the first. There is always room for one.
WH_Command build_matching_commands(GuiContext& ctx, const String& typed) {
    const auto list = gui_begin_vbox(ctx);
    list->fill_parent();
    const String start = typed.to_lower();
    WH_Command first = WH_Command_None;
    int64_t room = whole_rows_in_view(ctx);
    for (int32_t command = WH_Command_None + 1; command < command_count && room > 0; ++command) {
        if (String(command_name(command)).to_lower().begins_with(start)) {
            gui_label(ctx, command_name(command));
            first = first != WH_Command_None ? first : static_cast<WH_Command>(command);
            --room;
        }
    }
    return first;
}

} // namespace

void MyGui::build_undo_debug_window(const BuildContext& build) {
    GuiContext& ctx = build.ctx;
    const auto place = begin_placed(ctx, margin, Align::Bottom);
    const auto frame = begin_floating_window(ctx, gui_hash("undo window"));
    // The request to scroll to the end is used up here, so that later builds leave the scroll
    // position alone.
    const float scrolled = gui_v_scroll(ctx, *frame, std::exchange(undo_window_scroll_to_end, false));
    const auto inside = gui_begin_margin(ctx, margin);
    // No spacing, as build_edit_rows reckons with rows exactly row_height apart.
    const auto rows = gui_begin_vbox(ctx, CrossAlign::Start, 0);
    build_edit_rows(ctx, scrolled);
}

void MyGui::build_command_window(const BuildContext& build) {
    GuiContext& ctx = build.ctx;
    const auto place = begin_placed(ctx, margin, Align::Top);
    const auto frame = begin_floating_window(ctx);
    const auto inside = gui_begin_margin(ctx, margin);
    // This gap is the third margin that whole_rows_in_view takes off.
    const auto column = gui_begin_vbox(ctx, CrossAlign::Start, margin);
    const GuiTextField field = build_search_field(ctx);
    const WH_Command first_match = build_matching_commands(ctx, field.text);
    if (field.submitted || field.editing_ended) {
        model_state().debug_command_window_open = false;
        ctx.rebuild = true;
    }
    // Runs after the flag is cleared, so a command that sets it has the last word. Leaving the
    // field without submitting only closes the window.
    if (field.submitted) {
        exe_command(first_match);
    }
}

} // namespace wh
