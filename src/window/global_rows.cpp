// The buttons in the stage's top right corner: the song's tempo, time signature and pitch guide.
#include "editing/editing.hpp"
#include "window/my_gui.hpp"
#include "window/panel.hpp"

#include <cinttypes>

using namespace godot;

namespace wh {
namespace {

constexpr GuiInsets margins{0, 4, scrollbar_clearance, 0};
constexpr float button_width = 100;
constexpr float spacing = 2;

constexpr const char* pitch_guide_help = "Global Pitch Guide\n\nThe 'Pitch Guide' is a custom configuration\n"
                                         "for the horizontal guide lines\n\n";

/// An open row. More buttons appear in it, before its main one, while the pointer is over any part of it.
class Row {
public:
    // The row stays open as long as this object lives, so a caller keeps it in a local and builds
    // the buttons after it. The id must be set before the lookup, which searches the hovered
    // node's chain for it. The answer is taken once, so it can't change halfway through the row.
    Row(GuiContext& ctx, const char* name) : scope_(gui_begin_hbox(ctx, CrossAlign::Center, spacing)) {
        scope_->id = gui_make_id(ctx, name);
        scope_->clickable = true;
        hovered_ = gui_id_in_chain(ctx.hovered, scope_->id);
    }

    bool hovered() const { return hovered_; }

private:
    GuiScope scope_;
    bool hovered_;
};

GuiWidget build_button(GuiContext& ctx, const char* text, const GuiTextOptions& options = {}) {
    const GuiWidget button = gui_text_button(ctx, text, options);
    button.node.set_width(button_width);
    return button;
}

// Hiding is refused while the row has changes: the button stays, faded, but a press does nothing.
void build_track_toggle(GuiContext& ctx, Stage& stage, TagRow row) {
    if (!stage_tag_row_shown(stage, row)) {
        if (build_button(ctx, "Show Track").pressed()) {
            stage_tag_row_open(stage, row);
        }
        return;
    }
    const bool can_hide = !stage_tag_row_has_changes(row);
    const Color faded(gui_white, 0.5f);
    if (build_button(ctx, "Hide Track", {.color = can_hide ? gui_white : faded}).pressed() && can_hide) {
        stage_tag_row_close(stage, row);
    }
}

void build_tempo_row(const BuildContext& build, Stage& stage) {
    GuiContext& ctx = build.ctx;
    const Row row(ctx, "global_tempo_edit_row");
    if (row.hovered()) {
        build_track_toggle(ctx, stage, TagRow::Tempo);
    }
    const double bpm = global_bpm_get();
    // %g keeps the button short and %f gives the entry more digits: 123.4567 shows as 123.457 and
    // opens for editing as 123.456700.
    const GuiWidget button =
        build_button(ctx, gui_format(ctx, "%g", bpm), {.id = gui_make_id(ctx, "global_tempo_edit")});
    build.tooltip(button, "Global Tempo\nClick to Edit");
    if (button.pressed()) {
        build.edit_in_place(button.node, TempLineEdit_GlobalTempo, 0, gui_format(ctx, "%f", bpm));
    }
}

void build_time_signature_row(const BuildContext& build, Stage& stage) {
    GuiContext& ctx = build.ctx;
    const Row row(ctx, "global_time_signature_edit_row");
    if (row.hovered()) {
        build_track_toggle(ctx, stage, TagRow::TimeSignature);
    }
    // One string serves both the button and the entry, so editing starts from exactly what is
    // shown, such as 3/4.
    const char* text = gui_format(ctx, "%" PRId64 "/%" PRId64, global_time_signature_num_get(),
                                  global_time_signature_denom_get());
    const GuiWidget button = build_button(ctx, text, {.id = gui_make_id(ctx, "global_time_signature_edit")});
    build.tooltip(button, "Global Time Signature\nClick to Edit");
    if (button.pressed()) {
        build.edit_in_place(button.node, TempLineEdit_GlobalTimeSignature, 0, text);
    }
}

/// With `edited`, a pencil follows the text.
GuiWidget build_pitch_guide_button(const BuildContext& build, int64_t guide, bool edited) {
    GuiContext& ctx = build.ctx;
    const Theme& theme = build.theme;
    const bool on = pitch_guide_is_on(guide);
    // Both overrides last until the function returns, so they color the button built below and not
    // the ones built after it.
    const GuiOverride idle(ctx.style_button.fill,
                           on ? theme.color_button_background : theme.color_off_button_background);
    const GuiOverride hover(ctx.style_button_hover.fill,
                            on ? theme.color_button_over : theme.color_off_button_over);
    // The root is looked up only for a guide that is on, so one that is off never indexes the
    // names.
    const char* text = on ? pitch_class_names[pitch_guide_root(guide)] : "PG Off";
    const GuiWidget button = build_button(ctx, text, {.id = gui_make_id(ctx, "global_pitch_guide_edit")});
    if (edited) {
        // The button was built with a plain label, which has to go before the row with text and
        // pencil takes its place, or the text would appear twice.
        button.node.remove_children();
        const GuiScope inside(ctx, button.node);
        const auto row = gui_begin_hbox(ctx);
        gui_label(ctx, text);
        gui_label(ctx, "✎");
    }
    return button;
}

void build_pitch_guide_row(const BuildContext& build, Stage& stage) {
    GuiContext& ctx = build.ctx;
    const ModelState& song = model_state();
    const Row row(ctx, "global_pitch_guide_edit_row");
    // A guide that is off gets neither extra button, only the main one, which turns it on.
    if (row.hovered() && pitch_guide_is_on(song.global_pitch_guide)) {
        if (build_button(ctx, "Turn Off").pressed()) {
            global_pitch_guide_set(no_pitch_guide);
            pitch_guide_editor_active_set(false);
        }
        build_track_toggle(ctx, stage, TagRow::PitchGuide);
    }
    const bool edited = song.pitch_guide_editor_active && build.window.edited_pitch_guide_change() == 0;
    const GuiWidget button = build_pitch_guide_button(build, song.global_pitch_guide, edited);
    if (button.pressed()) {
        // From off with the editor closed, a press sets the C major guide and opens the editor.
        // Further presses close and reopen the editor, and the guide stays on until Turn Off.
        if (!pitch_guide_is_on(song.global_pitch_guide)) {
            global_pitch_guide_set(c_major_pitch_guide);
        }
        pitch_guide_editor_active_set(!song.pitch_guide_editor_active);
    }
    const char* action = song.pitch_guide_editor_active ? "close" : "turn on and open";
    build.tooltip(button, gui_format(ctx, "%sClick to %s the Pitch Guide Editor", pitch_guide_help, action));
}

} // namespace

void MyGui::build_global_rows(const BuildContext& build) {
    // Nothing is built unless editing_page leads to an existing page.
    if (!try_find<Page>(model_state().editing_page)) {
        return;
    }
    const auto place = begin_placed(build.ctx, margins, Align::TopRight);
    // Aligned at the end, a row grows to the left, so its main button keeps its place when others
    // appear: with one more, the row goes from 100 to 202 wide.
    const auto column = gui_begin_vbox(build.ctx, CrossAlign::End, spacing);
    const GuiOverride tight(build.ctx.padding, tight_padding);
    build_tempo_row(build, stage);
    build_time_signature_row(build, stage);
    build_pitch_guide_row(build, stage);
}

} // namespace wh
