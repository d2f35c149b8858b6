// The left pane: the master volume, the delay unit, and a strip for each instrument, by stage group.
#include "editing/editing.hpp"
#include "playback/synth.hpp"
#include "window/meters.hpp"
#include "window/my_gui.hpp"
#include "window/panel.hpp"

#include <algorithm>
#include <array>
#include <vector>

using namespace godot;

namespace wh {
namespace {

constexpr float section_spacing = 6;
constexpr GuiInsets left_margin{4, 0, 0, 0};
constexpr float control_spacing = 2;

/// Where an instrument stands.
struct Slot {
    EntityId group; ///< 0: a new group after the last.
    size_t index;

    bool operator==(const Slot&) const = default;
};

/// A strip that is held over another place.
struct PendingDrop {
    EntityId instrument;
    Slot from;
    Slot to;
};

/// What has to wait until the lists have been walked, since it may change them.
struct Pending {
    std::optional<PendingDrop> drop;
    EntityId instrument_to_edit = 0;
};

struct Strip {
    Instrument& instrument;
    const StageGroup& group;
    size_t index; ///< In the group.
    Pending& pending;

    bool is_editing() const { return group.editing_instrument == instrument.id; }
};

float from_midi(int64_t value) {
    return static_cast<float>(value) / highest_midi_value;
}

int64_t to_midi(float value) {
    return saturating_cast<int64_t>(value * highest_midi_value);
}

std::optional<float> build_labelled_slider(const BuildContext& build, float value,
                                           const char* tooltip = nullptr) {
    const auto row = gui_begin_hbox(build.ctx);
    const GuiValueChange slider =
        build_slider(build.ctx, value, gui_fill, build.theme.color_volume_meter_background);
    if (tooltip) {
        build.tooltip(slider, tooltip);
    }
    return slider.value;
}

void build_master_row(const BuildContext& build) {
    SynthState& master = model_state().synth;
    const bool delay_shown = master.delay_unit.ui_active;
    const auto row = gui_begin_hbox(build.ctx, CrossAlign::Center);
    if (gui_text_button(build.ctx, "Delay", {.selected = delay_shown}).pressed()) {
        DelayUnit_ui_active_set(!delay_shown);
    }
    if (const auto volume = build_volume_meter(build, master.master_volume, meter_of(master))) {
        Synth_master_volume_set(*volume);
    }
}

void build_delay_row(const BuildContext& build, const char* id, const char* label, float value,
                     void (*set)(float)) {
    constexpr float label_width = 80;
    const GuiIdScope scope(build.ctx, id);
    const auto row = gui_begin_hbox(build.ctx, CrossAlign::Center);
    gui_label(build.ctx, label).set_width(label_width);
    if (const auto new_value = build_labelled_slider(build, value)) {
        set(*new_value);
    }
}

void build_delay_box(const BuildContext& build, const DelayUnit& delay) {
    constexpr float padding = 8;
    const auto box = begin_box(build.ctx, padding, build.theme.color_instrument_panel_background_pressed);
    const auto rows = gui_begin_vbox(build.ctx, CrossAlign::Center, section_spacing);
    rows->set_width(gui_fill);
    build_delay_row(build, "delay/amount", "Amount", delay.amount, DelayUnit_amount_set);
    build_delay_row(build, "delay/time", "Time", delay.time, DelayUnit_time_set_wrapped);
    build_delay_row(build, "delay/feedback", "Feedback", delay.feedback, DelayUnit_feedback_set);
}

void build_header(const BuildContext& build) {
    const auto margin = gui_begin_margin(build.ctx, left_margin);
    const auto column = gui_begin_vbox(build.ctx, CrossAlign::Center, section_spacing);
    build_master_row(build);
    if (const DelayUnit& delay = model_state().synth.delay_unit; delay.ui_active) {
        build_delay_box(build, delay);
    }
}

const char* instrument_name(const Instrument& instrument) {
    if (instrument.midi_channel == percussion_channel) {
        return "Percussion (Ch. 10)";
    }
    return synth->instrument_name_cstr(saturating_cast<int64_t>(instrument.soundfont_bank.get()),
                                       saturating_cast<int64_t>(instrument.soundfont_program.get()));
}

void build_midi_in_tag(const BuildContext& build) {
    constexpr GuiInsets padding{6, 2};
    const auto tag = begin_box(build.ctx, padding, build.theme.color_midi_in, small_radius);
    const GuiOverride smaller(build.ctx.font_size, build.theme.font_size_midi_in);
    gui_label(build.ctx, "MIDI In", build.theme.color_midi_in_text);
}

void build_name_row(const BuildContext& build, const Strip& strip) {
    constexpr GuiInsets name_margins{8, 4, 4, 0};
    GuiContext& ctx = build.ctx;
    const auto row = gui_begin_hbox(ctx, CrossAlign::End, control_spacing);
    row->set_width(gui_fill);
    {
        const auto name = gui_begin_margin(ctx, name_margins);
        name->set_width(gui_fill).clip = true;
        gui_label(ctx, instrument_name(strip.instrument),
                  strip.is_editing() ? gui_white : build.theme.color_unselected_instrument_text);
    }
    if (std::cmp_equal(strip.instrument.midi_channel.get(), model_state().player.midi_input_channel.get())) {
        build_midi_in_tag(build);
    }
}

void build_pan_dial(const BuildContext& build, Instrument& instrument) {
    constexpr float side = 30;
    const auto place = gui_begin_margin(build.ctx, tight_padding, Align::Center);
    place->set_size(side, side);
    const GuiValueChange dial =
        gui_dial(build.ctx, gui_image(build.ctx, build.theme.icon_dial), from_midi(instrument.pan));
    build.tooltip(dial, "Pan");
    if (dial.value) {
        instrument_set_pan(instrument, to_midi(*dial.value));
    }
}

void build_control_row(const BuildContext& build, const Strip& strip) {
    constexpr GuiInsets edit_padding{8, 4};
    Instrument& instrument = strip.instrument;
    const auto row = gui_begin_hbox(build.ctx, CrossAlign::Center, control_spacing);
    const GuiWidget edit = gui_text_button(build.ctx, "Edit");
    edit.node.set_margins(edit_padding, Align::Center);
    if (edit.released()) {
        strip.pending.instrument_to_edit = instrument.id;
    }
    build_pan_dial(build, instrument);
    if (const auto volume = build_volume_meter(build, from_midi(instrument.volume), meter_of(instrument))) {
        instrument_set_volume(instrument, to_midi(*volume));
    }
}

void build_controls(const BuildContext& build, const Strip& strip) {
    const auto column = gui_begin_vbox(build.ctx);
    column->set_width(gui_fill);
    build_name_row(build, strip);
    build_control_row(build, strip);
    if (!model_state().synth.delay_unit.ui_active) {
        return;
    }
    if (const auto send = build_labelled_slider(build, strip.instrument.delay_send, "Delay Send")) {
        instrument_set_delay_send(strip.instrument, *send);
    }
}

void build_mute_and_solo(const BuildContext& build, const Instrument& instrument) {
    constexpr float side = 24;
    const Theme& theme = build.theme;
    const auto column = gui_begin_vbox(build.ctx, CrossAlign::Center, 0);
    const GuiOverride tight(build.ctx.padding, tight_padding);
    const auto pressed = [&](const char* name, const Ref<Texture2D>& icon, const char* tooltip) {
        const GuiWidget button = build_icon_button(build, name, icon, side);
        build.tooltip(button, tooltip);
        return button.pressed();
    };
    if (pressed("mute", instrument.mute ? theme.icon_mute_on : theme.icon_mute_off, "Toggle Playing")) {
        Instrument_mute_set_wrapped(instrument.id, !instrument.mute);
    }
    if (pressed("solo", instrument.solo ? theme.icon_solo_on : theme.icon_solo_off, "Toggle Solo")) {
        Instrument_solo_set_wrapped(instrument.id, !instrument.solo);
    }
}

void build_swatch(GuiContext& ctx, const Strip& strip) {
    constexpr float width = 8;
    constexpr float height = 50;
    const Color color = stage_member_color(strip.index, strip.group.instruments.size());
    gui_make_node(ctx).set_size(width, height).set_box({.fill = color, .radius = small_radius});
}

void build_strip_contents(const BuildContext& build, const Strip& strip) {
    constexpr float spacing = 8;
    const auto row = gui_begin_hbox(build.ctx, CrossAlign::Center, spacing);
    if (model_state().all_selectable) {
        build_swatch(build.ctx, strip);
    }
    build_controls(build, strip);
    build_mute_and_solo(build, strip.instrument);
}

GuiStyle strip_style(const BuildContext& build, const Strip& strip, GuiInteraction touch) {
    constexpr float dragged_opacity = 0.5f;
    const Theme& theme = build.theme;
    GuiStyle style{.fill = theme.color_instrument_panel_background, .radius = box_radius};
    if (touch.held() || strip.is_editing()) {
        style.fill = theme.color_instrument_panel_background_pressed;
    } else if (touch.hovered()) {
        style.fill = theme.color_instrument_panel_background_over;
    }
    if (strip.is_editing()) {
        style.border_width = 1;
        style.border = theme.color_selected_instrument_outline;
    }
    if (touch.held() && build.ctx.dragging) {
        style.fill.a = dragged_opacity;
        style.border = gui_transparent;
    }
    return style;
}

void move_to_new_group(EntityId instrument, size_t group_index) {
    const ShortUndoGroup step;
    stage_group_add_instrument(instrument, add_stage_group_at(group_index), 0, true);
}

/// True once an item has changed the groups.
bool build_strip_menu(GuiContext& ctx, const GuiNode& owner, const Strip& strip) {
    const auto menu = gui_context_menu(ctx, owner);
    if (!menu) {
        return false;
    }
    const auto items = begin_menu_items(ctx);
    const EntityId id = strip.instrument.id;
    const size_t group_index = stage_groups_index_of(strip.group.id);
    const bool shares_group = strip.group.instruments.size() > 1;
    if (build_menu_item(ctx, "Move to New Group (above)", shares_group)) {
        move_to_new_group(id, group_index);
    } else if (build_menu_item(ctx, "Move to New Group (below)", shares_group)) {
        move_to_new_group(id, group_index + 1);
    } else if (build_menu_item(ctx, "Delete", instruments_count() > 1)) {
        destroy_instrument(id);
    } else {
        return false;
    }
    return true;
}

std::optional<Slot> slot_under_pointer(const GuiContext& ctx) {
    if (const auto drop = gui_drop_index(ctx, Drop_Group)) {
        ERR_FAIL_COND_V(!stage_groups_contains(drop->accept_data), std::nullopt);
        return Slot{drop->accept_data, static_cast<size_t>(drop->index)};
    }
    if (gui_drop_index(ctx, Drop_NewGroup)) {
        return Slot{0, 0};
    }
    return std::nullopt;
}

/// The id leaves out the group, so that the hold goes with a strip that is dragged into another.
GuiId strip_id(EntityId instrument) {
    return gui_hash_mix(gui_hash("instrument panel"), static_cast<uint32_t>(instrument));
}

/// The ids of the nodes that hold a button of the pointer, and of those around them.
std::vector<GuiId> held_ids(const GuiContext& ctx) {
    std::vector<GuiId> ids;
    for (const GuiNode* held : ctx.held) {
        for (const GuiNode* node = held; node; node = node->parent) {
            ids.push_back(node->id);
        }
    }
    return ids;
}

/// The groups' list, walked from its top. A build makes in full what the view may show: from as far above
/// the offset that it asks for as the window is high, to as far below, since the offset may yet be limited
/// by the list's end, and the view is no higher than the window. Out of that reach a strip, or a whole group,
/// is an empty node of its height, so that the list keeps its size and a strip its place among its
/// siblings, where a drop is counted. The heights are measured on a strip of each kind, and on an add
/// button, that the same build makes in full: nothing is kept from one build to the next.
struct ListWalk {
    ListWalk(const GuiContext& ctx, float scrolled)
        : wanted(std::max(scrolled, 0.0f)), reach(ctx.root->size[GUI_Y].value), engaged(held_ids(ctx)) {
        engaged.push_back(ctx.menu_owner);
    }

    /// Whether a node of that height, placed next, is out of reach.
    bool passes_over(float height) const {
        return height > 0 && (y + height < wanted - reach || y > wanted + reach);
    }

    bool is_engaged(EntityId instrument) const {
        return std::ranges::count(engaged, strip_id(instrument)) > 0;
    }

    /// 0 until a strip of that kind has been measured.
    float& strip_height(const Instrument& instrument) {
        const bool tagged =
            std::cmp_equal(instrument.midi_channel.get(), model_state().player.midi_input_channel.get());
        return strip_heights[tagged ? 1 : 0];
    }

    /// Past a node, or the room between two.
    void pass(float height) { y += height; }

    float wanted;
    float reach;
    float y = 0;                ///< where the next node begins, from the list's top
    std::vector<GuiId> engaged; ///< of strips that are held or own the open menu, made wherever they are
    std::array<float, 2> strip_heights{}; ///< without and with the "MIDI In" tag
    float add_button_height = 0;
};

void stand_in(GuiContext& ctx, float height) {
    gui_make_node(ctx).set_size(gui_fill, height);
}

/// Returns the strip's node, or null once the build is abandoned.
GuiNode* build_strip(const BuildContext& build, const Strip& strip) {
    constexpr float padding = 4;
    GuiContext& ctx = build.ctx;
    const EntityId id = strip.instrument.id;
    const auto scope = begin_widgets_of(ctx, id);
    const auto node = gui_begin_margin(ctx, padding);
    node->set_width(gui_fill).id = strip_id(id);
    const GuiInteraction touch = gui_drag_source(ctx, *node, Drag_Instrument, id, GuiDragLook::FollowMouse);
    if (touch.pressed()) {
        StageGroup_editing_instrument_set_wrapped(strip.group.id, id);
    }
    const Slot here{strip.group.id, strip.index};
    if (const auto target = touch.held() ? slot_under_pointer(ctx) : std::nullopt;
        target && *target != here) {
        strip.pending.drop = {id, here, *target};
        ctx.drop_handled = true;
    }
    node->set_box(strip_style(build, strip, touch));
    if (build_strip_menu(ctx, *node, strip)) {
        gui_abandon_build(ctx);
        return nullptr;
    }
    build_strip_contents(build, strip);
    return &*node;
}

GuiStyle drop_zone_style(const Theme& theme) {
    return {.fill = theme.color_instruments_drop_zone_fill,
            .border_width = 1,
            .border = theme.color_instruments_drop_zone_outline};
}

/// 0 unless a strip is being dragged.
EntityId dragged_instrument(const GuiContext& ctx) {
    const GuiDragPayload* payload = gui_dragged_payload(ctx);
    return payload && payload->kind == Drag_Instrument ? payload->data : 0;
}

constexpr float zone_padding = 6;
constexpr float strip_spacing = 1;

/// Makes a strip in full, or has an empty node stand in for it.
void walk_strip(const BuildContext& build, const Strip& strip, ListWalk& walk) {
    float& known = walk.strip_height(strip.instrument);
    if (walk.passes_over(known) && !walk.is_engaged(strip.instrument.id)) {
        stand_in(build.ctx, known);
        walk.pass(known);
    } else if (GuiNode* node = build_strip(build, strip)) {
        const float height = gui_measure(*node).y;
        known = known > 0 ? known : height;
        walk.pass(height);
    }
}

void build_strips(const BuildContext& build, const StageGroup& group, Pending& pending, ListWalk& walk) {
    GuiContext& ctx = build.ctx;
    const bool marked = dragged_instrument(ctx) != 0;
    const float padding = marked ? zone_padding : 0;
    const auto zone = gui_begin_margin(ctx, padding);
    if (marked) {
        zone->set_box(drop_zone_style(build.theme));
    }
    const auto column = gui_begin_vbox(ctx, CrossAlign::Center, strip_spacing);
    column->id = gui_make_id(ctx, "group drop zone");
    gui_accept_drops(ctx, *column, Drop_Group, group.id);
    walk.pass(padding);
    bool first = true;
    for (size_t index = 0; !ctx.abandoned && index < group.instruments.size(); ++index) {
        if (Instrument* instrument = find_instrument(group.instruments[index])) {
            walk.pass(std::exchange(first, false) ? 0 : strip_spacing);
            walk_strip(build, {*instrument, group, index, pending}, walk);
        }
    }
    walk.pass(padding);
}

/// Adds an instrument to the group, or with no group (a song without instruments) to a new first one.
GuiNode& build_add_button(const BuildContext& build, EntityId group) {
    const GuiWidget add =
        build_icon_button(build, "add instrument", build.theme.icon_add, square_button_side(build));
    build.tooltip(add, group != 0 ? "Add Instrument To Group" : "Add Instrument");
    if (add.pressed()) {
        if (group != 0) {
            add_instrument_to_group(group, true);
        } else {
            add_instrument(true);
        }
    }
    return add.node;
}

/// The height of the group's strips, as the walk knows them; nothing while it lacks one.
std::optional<float> known_height(const StageGroup& group, ListWalk& walk, bool marked) {
    float height = marked ? 2 * zone_padding : 0;
    bool first = true;
    for (const EntityId id : group.instruments) {
        if (const Instrument* instrument = find_instrument(id)) {
            const float strip = walk.strip_height(*instrument);
            if (strip <= 0 || walk.is_engaged(id)) {
                return std::nullopt;
            }
            height += strip + (std::exchange(first, false) ? 0 : strip_spacing);
        }
    }
    return height;
}

void build_group(const BuildContext& build, const StageGroup& group, Pending& pending, ListWalk& walk) {
    const std::optional<float> height = known_height(group, walk, dragged_instrument(build.ctx) != 0);
    if (height && walk.passes_over(*height + section_spacing + walk.add_button_height)) {
        stand_in(build.ctx, *height);
        stand_in(build.ctx, walk.add_button_height);
        walk.pass(*height + section_spacing + walk.add_button_height + section_spacing);
        return;
    }
    const auto scope = begin_widgets_of(build.ctx, group.id);
    build_strips(build, group, pending, walk);
    if (build.ctx.abandoned) {
        return;
    }
    const float add_height = gui_measure(build_add_button(build, group.id)).y;
    walk.add_button_height = walk.add_button_height > 0 ? walk.add_button_height : add_height;
    walk.pass(section_spacing + add_height + section_spacing);
}

bool shares_its_group(EntityId instrument) {
    return std::ranges::any_of(model_state().stage_groups, [&](const StageGroup& group) {
        return group.instruments.size() > 1 && std::ranges::count(group.instruments, instrument) > 0;
    });
}

void build_new_group_zone(const BuildContext& build) {
    constexpr float height = 20;
    GuiNode& zone = gui_make_node(build.ctx, gui_hash("new instrument panel"));
    zone.set_size(gui_fill, height).set_box(drop_zone_style(build.theme));
    gui_accept_drops(build.ctx, zone, Drop_NewGroup);
}

void build_groups(const BuildContext& build, Pending& pending) {
    GuiContext& ctx = build.ctx;
    const auto view = gui_begin_node(ctx);
    ListWalk walk(ctx, gui_v_scroll(ctx, view->fill_parent()));
    const auto margin = gui_begin_margin(ctx, left_margin);
    const auto column = gui_begin_vbox(ctx, CrossAlign::Center, section_spacing);
    const ModelList<StageGroup>& groups = model_state().stage_groups;
    for (size_t index = 0; !ctx.abandoned && index < groups.size(); ++index) {
        build_group(build, groups[index], pending, walk);
    }
    // The list has become so much shorter that its end is out of reach: the next build starts from there.
    if (walk.wanted - walk.reach > std::max(walk.y - section_spacing - walk.reach, 0.0f)) {
        ctx.rebuild = true;
    }
    if (groups.empty()) {
        build_add_button(build, 0);
    }
    if (!ctx.abandoned && shares_its_group(dragged_instrument(ctx))) {
        build_new_group_zone(build);
    }
}

void carry_out(const PendingDrop& drop) {
    if (drop.to.group == drop.from.group) {
        StageGroup_instruments_move(drop.from.group, drop.from.index, drop.to.index);
    } else {
        const EntityId group = drop.to.group != 0 ? drop.to.group : add_stage_group();
        stage_group_add_instrument(drop.instrument, group, static_cast<int32_t>(drop.to.index), true);
    }
}

} // namespace

void MyGui::build_instruments_panel(const BuildContext& build) {
    const auto column = gui_begin_vbox(build.ctx, CrossAlign::Center, section_spacing);
    build_header(build);
    Pending pending;
    build_groups(build, pending);
    if (pending.drop) {
        carry_out(*pending.drop);
        build.ctx.rebuild = true;
    }
    if (pending.instrument_to_edit != 0) {
        emit_signal("edit_instrument", pending.instrument_to_edit);
    }
}

} // namespace wh
