/*
 * Decides when a tag row is shown, where its tags lie, what they read and how they are edited. A
 * row shows while its page has changes of that kind, or while its pin holds that page's id, which
 * lets an empty row stay open. A pin may still hold another page's id, so asking whether a row is
 * shown also clears such a pin. The row functions look up the editing page on each call and do
 * nothing without one.
 */
#include "stage/tag_rows.hpp"

#include "editing/pitch_guide.hpp"

#include <charconv>

using namespace godot;

namespace wh {
namespace {

constexpr float first_slot_y = 4;
constexpr float slot_gap = 2;
constexpr float text_padding = 4;

/// As printf's %g and %f, but with a decimal point in every locale.
std::string number_text(float value, std::chars_format format) {
    // Significant digits for `general`, decimals for `fixed`: 120.5 gives "120.5" in the one and
    // "120.500000" in the other.
    constexpr int digits = 6;
    std::array<char, 64> text; // the largest float has 39 digits before the point
    // Sign, 39 digits, point and 6 decimals make 47 characters, so the conversion can't run out of
    // room and its error code needs no check.
    return {text.data(), std::to_chars(text.data(), text.data() + text.size(), value, format, digits).ptr};
}

/// Calls `visit(info, track)` for the row on the editing page, if there is one.
void visit_editing_row(TagRow row, auto visit) {
    if (Page* page = try_find<Page>(model_state().editing_page)) {
        visit_tag_row(*page, row, visit);
    }
}

} // namespace

bool stage_tag_row_has_changes(TagRow row) {
    bool has_changes = false;
    visit_editing_row(row, [&](const TagRowInfo&, auto track) { has_changes = !track.events().empty(); });
    return has_changes;
}

bool stage_tag_row_shown(Stage& stage, TagRow row) {
    bool shown = false;
    visit_editing_row(row, [&](const TagRowInfo& info, auto track) {
        EntityId& pin = stage.*info.pin;
        if (pin != track.owner().id) {
            pin = 0;
        }
        shown = pin != 0 || !track.events().empty();
    });
    return shown;
}

void stage_tag_row_open(Stage& stage, TagRow row) {
    visit_editing_row(row, [&](const TagRowInfo& info, auto track) {
        stage.*info.pin = track.owner().id;
        stage_anim_start(stage, info.opening);
    });
}

// Hides only an empty row; one with changes stays shown, since its events count without the pin.
void stage_tag_row_close(Stage& stage, TagRow row) {
    visit_editing_row(row, [&](const TagRowInfo& info, auto) {
        stage.*info.pin = 0;
        stage.anims.erase(info.opening);
    });
}

float stage_font_height(const Theme& theme) {
    return theme.font.is_valid() ? theme.font->get_height(stage_font_size) : 0;
}

TagSlots::TagSlots(const Theme& theme) : height_(stage_font_height(theme) + text_padding) {}

Extent TagSlots::y_of(TagRow row) const {
    const int32_t rows_above = static_cast<int32_t>(row) - static_cast<int32_t>(TagRow::Tempo);
    // With a font height of 20 a row is 24 high, so the one after Tempo runs from 4 + 26 = 30 to
    // 54.
    const float top = first_slot_y + static_cast<float>(rows_above) * (height_ + slot_gap);
    return {top, top + height_};
}

std::string tag_text(const TempoChange& change) {
    return number_text(change.bpm, std::chars_format::general);
}

std::string tag_text(const TimeSignatureChange& change) {
    return std::to_string(change.num) + "/" + std::to_string(change.denom);
}

std::string tag_text(const PitchGuideChange& change) {
    const int64_t guide = change.pitch_guide;
    return pitch_guide_has_root(guide) ? pitch_class_names[pitch_guide_root(guide)] : "--";
}

void edit_tag(const TempoChange& change, StageWindow& window, const Rect2& slot) {
    const std::string text = number_text(change.bpm, std::chars_format::fixed);
    window.open_text_entry(TempLineEdit_TempoChange, change.id, slot, text.c_str());
}

void edit_tag(const TimeSignatureChange& change, StageWindow& window, const Rect2& slot) {
    window.open_text_entry(TempLineEdit_TimeSignatureChange, change.id, slot, tag_text(change).c_str());
}

void edit_tag(const PitchGuideChange&, StageWindow&, const Rect2&) {
    pitch_guide_editor_active_set(true);
}

} // namespace wh
