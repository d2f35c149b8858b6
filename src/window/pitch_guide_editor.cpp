// The floating editor of the pitch guide that is in force at the playhead: the page's last change before it,
// or else the song's global guide.
#include "editing/editing.hpp"
#include "playback/midi_out_player.hpp"
#include "window/my_gui.hpp"
#include "window/panel.hpp"
#include "window/pitch_guide_wheel.hpp"

#include <algorithm>

using namespace godot;

namespace wh {
namespace {

constexpr float toolbar_clearance = 80;
constexpr GuiInsets margins{0, 0, toolbar_clearance, scrollbar_clearance};
constexpr float wheel_size = 300;

/// With the id 0 where the global guide is in force.
PitchGuideChange change_in_force(const Page& page, int64_t song_pos) {
    // The list has to be sorted by song_pos for the search to work. It finds the first change
    // after the position, so the one before it is in force, and a change exactly at the position
    // counts. With changes at 0, 960 and 1920, position 960 gives the one at 960. An empty list,
    // or one that starts later, gives the global guide.
    const auto& changes = page.pitch_guide_changes;
    const PitchGuideChange* after = std::ranges::partition_point(
        changes, [&](const PitchGuideChange& change) { return change.song_pos <= song_pos; });
    return after != changes.begin() ? after[-1] : PitchGuideChange{.pitch_guide = global_pitch_guide_get()};
}

/// The root can't leave the scale, and the first note of a guide without one becomes the root.
int64_t toggle_scale_note(int64_t guide, int32_t pitch_class) {
    // Without a root, a note in the scale is taken out and one outside it becomes the root. With a
    // root, the other notes flip in or out, while a click on the root returns the guide as it
    // came.
    const bool in_scale = pitch_guide_has_note(guide, pitch_class);
    if (!pitch_guide_has_root(guide)) {
        return in_scale ? pitch_guide_with_note(guide, pitch_class, false)
                        : pitch_guide_with_root(guide, pitch_class);
    }
    return pitch_class == pitch_guide_root(guide) ? guide
                                                  : pitch_guide_with_note(guide, pitch_class, !in_scale);
}

const char* scale_note_tooltip(GuiContext& ctx, int64_t guide, int32_t pitch_class) {
    // The difference can be negative, so it is wrapped: root 9 and pitch class 2 give -7, which
    // becomes 5, the 4th.
    const int32_t semitones = pitch_class_of(pitch_class - pitch_guide_root(guide));
    if (semitones == 0) {
        return "Root Note";
    }
    return gui_format(ctx, "Toggle Scale Note (Gray Horizontal Lines)\nScale Position is %s\n",
                      interval_name(semitones));
}

/// The guide with another scale, once one is chosen.
std::optional<int64_t> build_preset_button(const BuildContext& build, int64_t guide) {
    GuiContext& ctx = build.ctx;
    const auto place = begin_placed(ctx, 0, Align::Center);
    const GuiWidget button = gui_text_button(ctx, "Preset");
    build.tooltip(button, "Scale Preset");
    // The press opens the menu by the button's node, and the same node finds it again in the
    // builds during which it is open.
    if (button.pressed()) {
        gui_open_context_menu(ctx, button.node);
    }
    int64_t chosen = guide;
    if (const auto menu = gui_begin_context_menu(ctx, button.node)) {
        const auto items = begin_menu_items(ctx);
        // Runs for each preset in each build, since that is what builds the item. Only the pressed
        // one replaces `chosen`.
        const auto preset = [&](const char* name, const auto& scale) {
            if (build_menu_item(ctx, name)) {
                chosen = pitch_guide_with_scale(guide, scale);
            }
        };
        preset("Major", major_scale);
        preset("Minor", minor_scale);
        preset("Blues", blues_scale);
    }
    // A preset that leaves the guide as it was counts as no edit, so nothing is written back for
    // it.
    return chosen != guide ? std::optional(chosen) : std::nullopt;
}

void build_buttons(const BuildContext& build) {
    constexpr float gap = 8;
    GuiContext& ctx = build.ctx;
    const auto box = begin_box(ctx, gap, build.theme.color_panel_background);
    box->id = gui_make_id(ctx, "pitch guild button panel");
    box->clickable = true;
    const auto row = gui_begin_hbox(ctx, CrossAlign::Center, gap);

    // Read once, so that the button's look and the value that a press writes rest on the same
    // state.
    const bool creates = pitch_guide_editor_new_on_write_get();
    const GuiWidget create = gui_text_button(ctx, "Create On Edit", {.selected = creates});
    build.tooltip(create,
                  "Toggle 'Create On Edit' Mode.\nThis will create a new pitch guide change at the playhead\n"
                  "everytime you make a change in the editor");
    if (create.pressed()) {
        pitch_guide_editor_new_on_write_set(!creates);
    }
    const GuiWidget close = gui_list_button(ctx, "╳");
    build.tooltip(close, "Close Pitch Guide Editor (pitch guide will remain active)");
    if (close.pressed()) {
        pitch_guide_editor_active_set(false);
    }
}

// With the mode on and a change in force at 960, an edit at playhead 1000 adds a change at 1000.
// At playhead 960 it alters the change already there, so that no second one lands on the same
// position. With the mode off, the edit goes to whichever guide is in force, the global one
// included.
void write_back(EntityId page, int64_t playhead, const PitchGuideChange& in_force, int64_t guide) {
    const bool on_the_change = in_force.id != 0 && in_force.song_pos == playhead;
    if (pitch_guide_editor_new_on_write_get() && !on_the_change) {
        Page_pitch_guide_changes_create_construct(page, playhead, guide);
    } else if (in_force.id != 0) {
        PitchGuideChange_pitch_guide_set(in_force.id, guide);
    } else {
        global_pitch_guide_set(guide);
    }
}

} // namespace

void MyGui::build_pitch_guide_editor(const BuildContext& build) {
    const EntityId page_id = editing_page_get();
    // With no page to edit nothing is built, and pitch_guide_change_at_playhead keeps its last
    // value.
    const Page* page = try_find<Page>(page_id);
    if (!page) {
        return;
    }
    const int64_t playhead = midi_out_player->playhead_ticks();
    // A copy, taken once: the guide that the wheel shows and the target of the write below stay
    // the same for the whole build.
    const PitchGuideChange in_force = change_in_force(*page, playhead);
    // The global rows mark what is being edited, and have been built already.
    build.ctx.rebuild |= std::exchange(pitch_guide_change_at_playhead, in_force.id) != in_force.id;

    const auto place = begin_placed(build.ctx, margins, Align::BottomRight);
    const auto column = gui_begin_vbox(build.ctx, CrossAlign::Center);
    const std::optional<int64_t> edited = build_pitch_guide_wheel(build, in_force.pitch_guide);
    build_buttons(build);
    // Written only after the widgets are built, as the write may alter the page's list. `page` is
    // not used after it.
    if (edited) {
        write_back(page_id, playhead, in_force, *edited);
    }
}

/// The guide as a click leaves it, if there was one.
std::optional<int64_t> MyGui::build_pitch_guide_wheel(const BuildContext& build, int64_t guide) {
    GuiContext& ctx = build.ctx;
    const auto square = gui_begin_node(ctx);
    square->set_size(wheel_size, wheel_size);
    GuiNode& node = gui_make_node(ctx).fill_parent();
    node.content = GuiCustomContent{};
    // Limits the wheel to its circle, so that the corners of the square are not part of it.
    node.hit_test = pitch_guide_wheel_hit_test;
    pitch_guide_wheel_node = &node;
    const bool pressed = gui_interact_named(ctx, node, "pitch guide").pressed();
    // Made after the wheel in the same square, so that it lies over the hub. While the pointer is
    // on anything but the wheel, its result is the only one returned.
    const std::optional<int64_t> preset = build_preset_button(build, guide);
    if (!gui_same_widget(node, ctx.hovered)) {
        return preset;
    }

    // The rectangle comes from the hovered widget, as `node` has only just been made and asked to
    // fill its parent.
    const Wheel wheel(ctx.hovered->rect);
    const int32_t pitch_class = wheel.pitch_class_towards(ctx.mouse);
    // Worked out on hover, along with the tooltip, but returned only on a press. The rings cover
    // radii 100 to 150 and 56 to 96, so a press at 98 or in the hub changes nothing.
    std::optional<int64_t> if_pressed;
    if (wheel.is_on(root_ring, ctx.mouse)) {
        root_ring_hovered_note = pitch_class;
        show_tooltip("Set the Root Note (Black Horizontal Lines)");
        if_pressed = pitch_guide_with_root(guide, pitch_class);
    } else if (wheel.is_on(scale_ring, ctx.mouse)) {
        scale_ring_hovered_note = pitch_class;
        show_tooltip(String::utf8(scale_note_tooltip(ctx, guide, pitch_class)));
        if_pressed = toggle_scale_note(guide, pitch_class);
    }
    return pressed ? if_pressed : std::nullopt;
}

std::optional<int32_t> MyGui::wheel_hovered_pitch_class() const {
    // Tests whether a note is set, not its value, so pitch class 0 counts as hovered.
    return root_ring_hovered_note ? root_ring_hovered_note : scale_ring_hovered_note;
}

} // namespace wh
