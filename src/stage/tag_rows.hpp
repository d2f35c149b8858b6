// The three rows of tags along the stage's top edge: what tells them apart, and where they lie. They stay in
// place whatever the pan and zoom, and each keeps its slot whether or not the rows above it are shown.
#pragma once

#include "editing/event_track.hpp"
#include "stage/geometry.hpp"
#include "stage/stage.hpp"

#include <array>
#include <string>

namespace wh {

/// Of every text on the stage.
constexpr int32_t stage_font_size = 15;

constexpr float tag_width = 60;

struct TagRowInfo {
    TagRow row;
    StageHitKind empty_hit;
    StageHitKind tag_hit;
    Stage::AnimId opening;
    EntityId Stage::*pin;
};

/// From the top.
constexpr std::array<TagRowInfo, 3> tag_rows{{
    {TagRow::Tempo, StageHitKind::EmptyTempoRow, StageHitKind::TempoTag, Stage::AnimId::TempoRow,
     &Stage::tempo_row_pin},
    {TagRow::TimeSignature, StageHitKind::EmptyTimeSignatureRow, StageHitKind::TimeSignatureTag,
     Stage::AnimId::TimeSignatureRow, &Stage::time_signature_row_pin},
    {TagRow::PitchGuide, StageHitKind::EmptyPitchGuideRow, StageHitKind::PitchGuideTag,
     Stage::AnimId::PitchGuideRow, &Stage::pitch_guide_row_pin},
}};

/// Calls `visit(info, track)` for each row, from the top.
void for_each_tag_row(Page& page, auto visit) {
    auto info = tag_rows.begin();
    for_each_page_track(page, [&](auto track) { visit(*info++, track); });
}

/// The same for one row; nothing for `TagRow::None`.
void visit_tag_row(Page& page, TagRow row, auto visit) {
    for_each_tag_row(page, [&](const TagRowInfo& info, auto track) {
        if (info.row == row) {
            visit(info, track);
        }
    });
}

/// 0 for a theme without a font.
float stage_font_height(const Theme& theme);

class TagSlots {
public:
    explicit TagSlots(const Theme& theme);

    Extent y_of(TagRow row) const;

    /// The box of the tag whose change lies at `x`.
    godot::Rect2 box(TagRow row, float x) const { return rect_of({x, x + tag_width}, y_of(row)); }

private:
    float height_;
};

/// What a tag reads, in UTF-8.
std::string tag_text(const TempoChange& change);
std::string tag_text(const TimeSignatureChange& change);
std::string tag_text(const PitchGuideChange& change);

/// Lets the user change the value: in a text entry over `slot`, or in the pitch-guide editor.
void edit_tag(const TempoChange& change, StageWindow& window, const godot::Rect2& slot);
void edit_tag(const TimeSignatureChange& change, StageWindow& window, const godot::Rect2& slot);
void edit_tag(const PitchGuideChange& change, StageWindow& window, const godot::Rect2& slot);

} // namespace wh
