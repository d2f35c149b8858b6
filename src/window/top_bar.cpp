// The top bar: the transport, the position, the grid's toggles with their menus, and the soundfont.
#include "editing/editing.hpp"
#include "playback/midi_out_player.hpp"
#include "playback/synth.hpp"
#include "window/my_gui.hpp"
#include "window/panel.hpp"

#include <godot_cpp/classes/viewport.hpp>
#include <godot_cpp/classes/window.hpp>

#include <chrono>

using namespace godot;

namespace wh {
namespace {

constexpr float bar_height = 40;
constexpr float bar_margin = 10;
constexpr float block_spacing = 12;
constexpr GuiInsets box_insets{9, 5};
constexpr float toggles_margin = 2;
constexpr float transport_button_side = 23;
constexpr float metronome_button_side = 30;
constexpr float toggle_side = 28;
constexpr float clock_width = 122;
constexpr float swing_slider_width = 100;

// Keeps no state of its own: each checkbox shows the model's value, and a click stores the
// opposite.
void build_record_menu(GuiContext& ctx, const GuiNode& owner) {
    if (const auto menu = gui_context_menu(ctx, owner, GuiMenuMode::KeepOpen)) {
        const Player& player = model_state().player;
        const auto items = begin_menu_items(ctx);
        if (build_menu_checkbox(ctx, "Count In", player.count_in)) {
            Player_count_in_set(!player.count_in);
        }
        if (build_menu_checkbox(ctx, "Quantize Notes After Recording", player.quantize)) {
            Player_quantize_set(!player.quantize);
        }
    }
}

void build_record_button(const BuildContext& build) {
    // Read once, so that the icon and the click go by the same state even though the click changes
    // it.
    const bool armed = model_state().player.arm_record;
    const GuiWidget button =
        build_icon_button(build, "record", armed ? build.theme.icon_record_on : build.theme.icon_record_off,
                          transport_button_side);
    build.tooltip(button, "Record _KEY_\nRight Click: Open Record Settings", WH_Command_Player_ToggleRecord);
    if (button.pressed()) {
        // The click goes straight to the player; the command is passed only to the tooltip. That
        // is why this button is not made with build_command_button().
        armed ? midi_out_player->stop() : midi_out_player->record();
    }
    build_record_menu(build.ctx, button.node);
}

/// A button that runs a command, and shows its key.
GuiWidget build_command_button(const BuildContext& build, WH_Command command, const Ref<Texture2D>& icon,
                               float side, const char* tooltip) {
    // The command's name doubles as the button's name, so callers need not supply one.
    const GuiWidget button = build_icon_button(build, command_name(command), icon, side);
    build.tooltip(button, tooltip, command);
    if (button.pressed()) {
        build.window.exe_command(command);
    }
    // Returned so that a caller can attach more to the button, as build_snap_button() does with
    // its menu.
    return button;
}

void build_transport(const BuildContext& build) {
    const Theme& theme = build.theme;
    const Player& player = model_state().player;
    // The variables box and row are not read again, but they have to stay named: they keep their
    // containers open until the function returns, and the buttons below belong inside.
    const auto box = begin_box(build.ctx, box_insets, theme.color_play_rec_loop_background);
    const auto row = gui_begin_hbox(build.ctx, CrossAlign::Center);
    // Set after the box and the row have begun, so it covers the three buttons and ends with the
    // function.
    const GuiOverride tight(build.ctx.padding, tight_padding);
    build_record_button(build);
    build_command_button(build, WH_Command_Player_TogglePlay,
                         player.playing ? theme.icon_play_on : theme.icon_play_off, transport_button_side,
                         "Play");
    build_command_button(build, WH_Command_Player_ToggleLoop,
                         player.loop ? theme.icon_loop_on : theme.icon_loop_off, transport_button_side,
                         "Loop");
}

void build_metronome_button(const BuildContext& build) {
    const bool on = model_state().player.metronome;
    const GuiOverride tight(build.ctx.padding, 0);
    const GuiWidget button = build_icon_button(
        build, "metronome", on ? build.theme.icon_clk_on : build.theme.icon_clk_off, metronome_button_side);
    build.tooltip(button, "Click / Metronome");
    // The switch is a plain value of the model with no command behind it, so the click stores the
    // opposite directly.
    if (button.pressed()) {
        Player_metronome_set(!on);
    }
}

/// Minutes, seconds and milliseconds. A time in the intro has one sign, in front.
const char* format_clock(GuiContext& ctx, int64_t usec) {
    using namespace std::chrono;
    // The cast rounds toward zero, so a time of -500 microseconds becomes 0 and gets no sign.
    const auto time = duration_cast<milliseconds>(microseconds(usec));
    // The sign is taken before abs() removes it: -61234000 microseconds are -61234 ms and give
    // "-1:01:234". Minutes run on past 59, as there is no field for hours, and are the only part
    // that could exceed an int; seconds stay below 60 and milliseconds below 1000.
    return gui_format(ctx, "%s%d:%02d:%03d", time < 0ms ? "-" : "", saturating_cast<int>(abs(time) / 1min),
                      static_cast<int>(abs(time) % 1min / 1s), static_cast<int>(abs(time) % 1s / 1ms));
}

void build_position(const BuildContext& build) {
    GuiContext& ctx = build.ctx;
    // Null when no page is being edited. The block is still built then, with a default position
    // and the clock at 0:00:000.
    const Page* page = try_find<Page>(model_state().editing_page);
    const int64_t ticks = page ? midi_out_player->playhead_ticks() : 0;
    const BarBeat position = page ? bar_beat_at(ticks, page->id) : BarBeat{};
    // The model counts bars and beats from 0, the display from 1, so index 0 shows as 1 and -1 as
    // 0. The addition saturates so that the largest index does not overflow before it is cut to an
    // int.
    const auto counted_from_one = [](int64_t index) {
        return saturating_cast<int>(saturating_add(index, 1));
    };

    const auto box = begin_box(ctx, box_insets, gui_black);
    const auto row = gui_begin_hbox(ctx, CrossAlign::Center, block_spacing);
    const GuiOverride digits(ctx.font, build.theme.transport_font);
    gui_label(ctx,
              gui_format(ctx, "%d:%d", counted_from_one(position.bar_index), counted_from_one(position.beat)),
              build.theme.color_transport_font);
    const auto clock = gui_begin_margin(ctx, 0, Align::Right);
    // A fixed width, with the text at its right, keeps the block from resizing as the digits
    // change. The block is part of a centred group, which would otherwise shift.
    clock->set_width(clock_width);
    gui_label(ctx, format_clock(ctx, page ? page_ticks_to_usec(*page, ticks) : 0),
              build.theme.color_transport_font);
}

/// A column of 1/1 to 1/64.
void build_note_values(GuiContext& ctx, int64_t current, void (*choose)(int64_t denom)) {
    const auto items = begin_menu_items(ctx);
    for (const int denom : {1, 2, 4, 8, 16, 32, 64}) {
        // A current value that is not among the seven leaves every entry unselected.
        const GuiTextOptions options{.selected = denom == current, .match_widest = true};
        if (gui_list_button(ctx, gui_format(ctx, "1/%d", denom), options).pressed()) {
            choose(denom);
        }
    }
}

void build_snap_button(const BuildContext& build) {
    GuiContext& ctx = build.ctx;
    const Grid& grid = model_state().grid;
    const GuiWidget button =
        build_command_button(build, WH_Command_Edit_ToggleGridSnap,
                             grid.snap_on ? build.theme.icon_snap_on : build.theme.icon_snap_off, toggle_side,
                             "Snap\nLeft Click: Toggle _KEY_\nRight Click: Open Snap Settings");
    // The left click has been handled by build_command_button(), so only the settings are left to
    // build: the note values, and next to them a column for the triplet.
    if (const auto menu = gui_context_menu(ctx, button.node, GuiMenuMode::KeepOpen)) {
        const auto columns = gui_begin_hbox(ctx, CrossAlign::Center);
        build_note_values(ctx, grid.snap_denom, Grid_snap_denom_set);
        const auto items = begin_menu_items(ctx);
        if (build_menu_checkbox(ctx, "1/3", grid.triplet_on)) {
            Grid_triplet_on_set(!grid.triplet_on);
        }
    }
}

// The amount is taken by value on purpose. The check after the setter compares the stored amount
// with the one the label was built from, and a reference into the model would have changed along
// with it.
void build_swing_amount(GuiContext& ctx, float amount) {
    const auto column = gui_begin_vbox(ctx, CrossAlign::Center);
    // An amount of 0.5 reads "50%".
    gui_label(ctx, gui_format(ctx, "%d%%", saturating_round<int>(amount * 100)));
    if (const GuiValueChange slider = build_slider(ctx, amount, swing_slider_width, gui_black);
        slider.value) {
        // The check below reads the amount back from the model instead of trusting the slider, so
        // a rebuild is asked for only if the stored amount differs. Using |= keeps a rebuild that
        // was requested earlier.
        Grid_swing_amount_set_wrapped(*slider.value);
        // The label has been built with the amount as it was.
        ctx.rebuild |= Grid_swing_amount_get() != amount;
    }
}

void build_swing_button(const BuildContext& build) {
    const Grid& grid = model_state().grid;
    // Swing is switched here without a command, so the click is handled in this function and the
    // tooltip is given no command.
    const GuiWidget button = build_icon_button(
        build, "swing", grid.swing_on ? build.theme.icon_swing_on : build.theme.icon_swing_off, toggle_side);
    build.tooltip(button, "Swing\nLeft Click: Toggle\nRight Click: Open Swing Settings");
    if (button.pressed()) {
        Grid_swing_on_set_wrapped(!grid.swing_on);
    }
    if (const auto menu = gui_context_menu(build.ctx, button.node, GuiMenuMode::KeepOpen)) {
        const auto columns = gui_begin_hbox(build.ctx, CrossAlign::Center);
        build_note_values(build.ctx, grid.swing_for_denom, Grid_swing_for_denom_set_wrapped);
        build_swing_amount(build.ctx, grid.swing_amount);
    }
}

void build_toggles(const BuildContext& build) {
    const Theme& theme = build.theme;
    const ModelState& song = model_state();
    const auto box = gui_begin_margin(build.ctx, toggles_margin);
    const auto row = gui_begin_hbox(build.ctx, CrossAlign::Center);
    const GuiOverride tight(build.ctx.padding, tight_padding);
    build_snap_button(build);
    build_swing_button(build);
    build_command_button(build, WH_Command_Edit_ToggleAllSelectable,
                         song.all_selectable ? theme.icon_all_selectable_on : theme.icon_all_selectable_off,
                         toggle_side, "Toggle All Instruments Selectable");
    build_command_button(build, WH_Command_View_Follow,
                         song.pan_zoom.view_follow ? theme.icon_view_follow_on : theme.icon_view_follow_off,
                         toggle_side, "Toggle View Follow");
}

void build_soundfont_chooser(const BuildContext& build) {
    gui_label(build.ctx, "Soundfont:", build.theme.color_top_bar_secondary_text);
    // Holds the UTF-8 bytes that get_data() points into, so it has to outlive the call below. Only
    // the file name is shown, without its folders; an empty path gives an empty text.
    const CharString name = synth->get_current_loaded_soundfont_file_path().get_file().utf8();
    if (gui_list_button(build.ctx, name.get_data()).pressed()) {
        build.window.open_soundfont_dialog();
    }
}

// Places the blocks in one row in the order they are passed: the fold over the comma operator
// calls them from left to right, and the place and the row stay open until the last is built.
template <class... Blocks>
void build_group(const BuildContext& build, Align align, Blocks... build_block) {
    const auto place = begin_placed(build.ctx, bar_margin, align);
    const auto row = gui_begin_hbox(build.ctx, CrossAlign::Center, block_spacing);
    (build_block(build), ...);
}

} // namespace

void MyGui::build_top_bar(const BuildContext& build) {
    const auto bar = gui_begin_node(build.ctx);
    bar->set_size(gui_fill, bar_height);
    drag_window(gui_interact_named(build.ctx, *bar, "top bar"));
    // Two separate groups, so that the centred blocks do not share a row with the soundfont
    // button, whose text changes with the file.
    build_group(build, Align::Center, build_transport, build_metronome_button, build_position, build_toggles);
    build_group(build, Align::Right, build_soundfont_chooser);
}

/// The bar's empty area moves the window. It goes by screen coordinates, as local ones move with the window.
void MyGui::drag_window(GuiInteraction bar) {
    if (!bar.held()) {
        return;
    }
    Window* window = get_window();
    // The viewport gives the mouse relative to the window, so adding the window's position turns
    // it into screen coordinates.
    const Vector2i mouse = window->get_position() + Vector2i(get_viewport()->get_mouse_position());
    if (bar.pressed()) {
        // Both starting points are stored on the press, and the moves that follow depend on them.
        window_drag_start_position = window->get_position();
        window_drag_start_mouse = mouse;
    } else {
        // Worked out from the start of the drag instead of adding up small moves, so errors do not
        // build up. A window at (100, 100) grabbed at (150, 110) goes to (120, 105) once the mouse
        // is at (170, 115).
        window->set_position(window_drag_start_position + mouse - window_drag_start_mouse);
    }
}

} // namespace wh
