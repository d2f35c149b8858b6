// The layers of the stage's picture. draw.cpp stacks them.
#pragma once

#include "stage/geometry.hpp"
#include "stage/painter.hpp"
#include "stage/stage.hpp"

namespace wh {

inline const godot::Color stage_shadow_color{0, 0, 0, 0.3f};
constexpr float stage_shadow_width = 6;

/// Of whatever a press would create.
inline const godot::Color stage_create_color{0, 0, 1, 0.2f};

/// How a note, a point or a tag stands out.
enum class Emphasis { Normal, Selected, Hovered };

struct BeatLine {
    float x;
    bool starts_bar;
};

/// What the layers share during one draw pass.
struct StageFrame {
    Stage& stage;
    const StageWindow& window;
    const Theme& theme;
    const StageLayout& layout;
    const StagePainter& paint;
    std::vector<BeatLine> beat_lines; ///< those in view
    int64_t paste_offset_ticks;       ///< while the paste button is dragged

    bool in_mode(StageInteractionMode mode) const { return stage.interaction_mode == mode; }

    /// Whether a press would create something, and none is in progress.
    bool previews_create() const { return in_mode(StageInteractionMode::Create) && !stage.pressing; }

    /// The colour of a part that can be dragged; `hot` while it is the one that a press takes.
    const godot::Color& grip_color(bool hot, const godot::Color& idle, const godot::Color& hovered,
                                   const godot::Color& dragging) const {
        return !hot ? idle : stage.pressing ? dragging : hovered;
    }

    /// Whether the group's rows, lanes or edges lie in view. The passes that draw one group at a time pass
    /// over the rest, so that a song of thousands of groups draws in the time of the few in view.
    bool shows(const GroupLayout& group) const;

    /// How far an opening has come, eased, from 0 to 1; 1 when it does not run.
    float opened(Stage::AnimId id) const;
};

/// The hue of a velocity or a controller value: red at 127, violet at 0.
float hue_of_value(int64_t value);
godot::Color event_color(float hue, Emphasis emphasis);

// These leave their shapes in the batch for the caller to flush.

// draw_page.cpp
void stage_draw_page_region(const StageFrame& frame);
void stage_draw_group_areas(const StageFrame& frame);
void stage_draw_inner_loop(const StageFrame& frame);
void stage_draw_edges(const StageFrame& frame);
void stage_draw_create_preview(const StageFrame& frame);
void stage_draw_playhead(const StageFrame& frame);
void stage_draw_split_line(const StageFrame& frame);
void stage_draw_selection_box(const StageFrame& frame);

// draw_grid.cpp
std::vector<BeatLine> beat_lines_in(const StageLayout& layout, Extent x);
void stage_draw_pitch_rows(const StageFrame& frame);
void stage_beat_lines(const StageFrame& frame, Extent x, Extent y);

// These flush into items of their own.

// draw_events.cpp
void stage_draw_events(const StageFrame& frame);
void stage_draw_emphasised_events(const StageFrame& frame);
void stage_draw_selected_notes(const StageFrame& frame);
void stage_draw_paste_preview(const StageFrame& frame);

// draw_tags.cpp
void stage_draw_tag_rows(const StageFrame& frame);

// draw_velocity.cpp
void stage_draw_velocity_overlay(const StageFrame& frame);

// draw_keys.cpp
void stage_draw_key_columns(const StageFrame& frame);

} // namespace wh
