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

void build_record_button(const Panel& panel) {
    const bool armed = model_state().player.arm_record;
    const GuiWidget button =
        build_icon_button(panel, "record", armed ? panel.theme.icon_record_on : panel.theme.icon_record_off,
                          transport_button_side);
    panel.tooltip(button, "Record _KEY_\nRight Click: Open Record Settings", WH_Command_Player_ToggleRecord);
    if (button.pressed()) {
        armed ? midi_out_player->stop() : midi_out_player->record();
    }
    build_record_menu(panel.ctx, button.node);
}

/// A button that runs a command, and shows its key.
GuiWidget build_command_button(const Panel& panel, WH_Command command, const Ref<Texture2D>& icon, float side,
                               const char* tooltip) {
    const GuiWidget button = build_icon_button(panel, command_name(command), icon, side);
    panel.tooltip(button, tooltip, command);
    if (button.pressed()) {
        panel.window.exe_command(command);
    }
    return button;
}

void build_transport(const Panel& panel) {
    const Theme& theme = panel.theme;
    const Player& player = model_state().player;
    const auto box = begin_box(panel.ctx, box_insets, theme.color_play_rec_loop_background);
    const auto row = gui_begin_hbox(panel.ctx, CrossAlign::Center);
    const GuiOverride tight(panel.ctx.padding, tight_padding);
    build_record_button(panel);
    build_command_button(panel, WH_Command_Player_TogglePlay,
                         player.playing ? theme.icon_play_on : theme.icon_play_off, transport_button_side,
                         "Play");
    build_command_button(panel, WH_Command_Player_ToggleLoop,
                         player.loop ? theme.icon_loop_on : theme.icon_loop_off, transport_button_side,
                         "Loop");
}

void build_metronome_button(const Panel& panel) {
    const bool on = model_state().player.metronome;
    const GuiOverride tight(panel.ctx.padding, 0);
    const GuiWidget button = build_icon_button(
        panel, "metronome", on ? panel.theme.icon_clk_on : panel.theme.icon_clk_off, metronome_button_side);
    panel.tooltip(button, "Click / Metronome");
    if (button.pressed()) {
        Player_metronome_set(!on);
    }
}

/// Minutes, seconds and milliseconds. A time in the intro has one sign, in front.
const char* format_clock(GuiContext& ctx, int64_t usec) {
    using namespace std::chrono;
    const auto time = duration_cast<milliseconds>(microseconds(usec));
    return gui_format(ctx, "%s%d:%02d:%03d", time < 0ms ? "-" : "", saturating_cast<int>(abs(time) / 1min),
                      static_cast<int>(abs(time) % 1min / 1s), static_cast<int>(abs(time) % 1s / 1ms));
}

void build_position(const Panel& panel) {
    GuiContext& ctx = panel.ctx;
    const Page* page = try_find<Page>(model_state().editing_page);
    const int64_t ticks = page ? midi_out_player->playhead_ticks() : 0;
    const BarBeat position = page ? bar_beat_at(ticks, page->id) : BarBeat{};
    const auto counted_from_one = [](int64_t index) {
        return saturating_cast<int>(saturating_add(index, 1));
    };

    const auto box = begin_box(ctx, box_insets, gui_black);
    const auto row = gui_begin_hbox(ctx, CrossAlign::Center, block_spacing);
    const GuiOverride digits(ctx.font, panel.theme.transport_font);
    gui_label(ctx,
              gui_format(ctx, "%d:%d", counted_from_one(position.bar_index), counted_from_one(position.beat)),
              panel.theme.color_transport_font);
    const auto clock = gui_begin_margin(ctx, 0, Align::Right);
    clock->set_width(clock_width);
    gui_label(ctx, format_clock(ctx, page ? page_ticks_to_usec(*page, ticks) : 0),
              panel.theme.color_transport_font);
}

/// A column of 1/1 to 1/64.
void build_note_values(GuiContext& ctx, int64_t current, void (*choose)(int64_t denom)) {
    const auto items = begin_menu_items(ctx);
    for (const int denom : {1, 2, 4, 8, 16, 32, 64}) {
        const GuiTextOptions options{.selected = denom == current, .match_widest = true};
        if (gui_list_button(ctx, gui_format(ctx, "1/%d", denom), options).pressed()) {
            choose(denom);
        }
    }
}

void build_snap_button(const Panel& panel) {
    GuiContext& ctx = panel.ctx;
    const Grid& grid = model_state().grid;
    const GuiWidget button =
        build_command_button(panel, WH_Command_Edit_ToggleGridSnap,
                             grid.snap_on ? panel.theme.icon_snap_on : panel.theme.icon_snap_off, toggle_side,
                             "Snap\nLeft Click: Toggle _KEY_\nRight Click: Open Snap Settings");
    if (const auto menu = gui_context_menu(ctx, button.node, GuiMenuMode::KeepOpen)) {
        const auto columns = gui_begin_hbox(ctx, CrossAlign::Center);
        build_note_values(ctx, grid.snap_denom, Grid_snap_denom_set);
        const auto items = begin_menu_items(ctx);
        if (build_menu_checkbox(ctx, "1/3", grid.triplet_on)) {
            Grid_triplet_on_set(!grid.triplet_on);
        }
    }
}

void build_swing_amount(GuiContext& ctx, float amount) {
    const auto column = gui_begin_vbox(ctx, CrossAlign::Center);
    gui_label(ctx, gui_format(ctx, "%d%%", saturating_round<int>(amount * 100)));
    if (const GuiValueChange slider = build_slider(ctx, amount, swing_slider_width, gui_black);
        slider.value) {
        Grid_swing_amount_set_wrapped(*slider.value);
        // The label has been built with the amount as it was.
        ctx.rebuild |= Grid_swing_amount_get() != amount;
    }
}

void build_swing_button(const Panel& panel) {
    const Grid& grid = model_state().grid;
    const GuiWidget button = build_icon_button(
        panel, "swing", grid.swing_on ? panel.theme.icon_swing_on : panel.theme.icon_swing_off, toggle_side);
    panel.tooltip(button, "Swing\nLeft Click: Toggle\nRight Click: Open Swing Settings");
    if (button.pressed()) {
        Grid_swing_on_set_wrapped(!grid.swing_on);
    }
    if (const auto menu = gui_context_menu(panel.ctx, button.node, GuiMenuMode::KeepOpen)) {
        const auto columns = gui_begin_hbox(panel.ctx, CrossAlign::Center);
        build_note_values(panel.ctx, grid.swing_for_denom, Grid_swing_for_denom_set_wrapped);
        build_swing_amount(panel.ctx, grid.swing_amount);
    }
}

void build_toggles(const Panel& panel) {
    const Theme& theme = panel.theme;
    const ModelState& song = model_state();
    const auto box = gui_begin_margin(panel.ctx, toggles_margin);
    const auto row = gui_begin_hbox(panel.ctx, CrossAlign::Center);
    const GuiOverride tight(panel.ctx.padding, tight_padding);
    build_snap_button(panel);
    build_swing_button(panel);
    build_command_button(panel, WH_Command_Edit_ToggleAllSelectable,
                         song.all_selectable ? theme.icon_all_selectable_on : theme.icon_all_selectable_off,
                         toggle_side, "Toggle All Instruments Selectable");
    build_command_button(panel, WH_Command_View_Follow,
                         song.pan_zoom.view_follow ? theme.icon_view_follow_on : theme.icon_view_follow_off,
                         toggle_side, "Toggle View Follow");
}

void build_soundfont_chooser(const Panel& panel) {
    gui_label(panel.ctx, "Soundfont:", panel.theme.color_top_bar_secondary_text);
    const CharString name = synth->get_current_loaded_soundfont_file_path().get_file().utf8();
    if (gui_list_button(panel.ctx, name.get_data()).pressed()) {
        panel.window.open_soundfont_dialog();
    }
}

template <class... Blocks>
void build_group(const Panel& panel, Align align, Blocks... build_block) {
    const auto place = begin_placed(panel.ctx, bar_margin, align);
    const auto row = gui_begin_hbox(panel.ctx, CrossAlign::Center, block_spacing);
    (build_block(panel), ...);
}

} // namespace

void MyGui::build_top_bar(const Panel& panel) {
    const auto bar = gui_begin_node(panel.ctx);
    bar->set_size(gui_fill, bar_height);
    drag_window(gui_interact_named(panel.ctx, *bar, "top bar"));
    build_group(panel, Align::Center, build_transport, build_metronome_button, build_position, build_toggles);
    build_group(panel, Align::Right, build_soundfont_chooser);
}

/// The bar's empty area moves the window. It goes by screen coordinates, as local ones move with the window.
void MyGui::drag_window(GuiInteraction bar) {
    if (!bar.held()) {
        return;
    }
    Window* window = get_window();
    const Vector2i mouse = window->get_position() + Vector2i(get_viewport()->get_mouse_position());
    if (bar.pressed()) {
        window_drag_start_position = window->get_position();
        window_drag_start_mouse = mouse;
    } else {
        window->set_position(window_drag_start_position + mouse - window_drag_start_mouse);
    }
}

} // namespace wh
