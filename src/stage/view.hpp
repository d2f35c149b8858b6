// The changes of the view that input and the per-frame step make. Points are stage-local.
#pragma once

#include "stage/stage.hpp"

namespace wh {

/// Goes to the zoom level, within its limits, and keeps what lies under `point` there.
void stage_zoom_at(Stage& stage, StageWindow& window, float level, godot::Vector2 point);

/// Adds to the target of the smooth zoom.
void stage_zoom_by(Stage& stage, float delta);

/// One frame of the smooth zoom, about `zoom_focus`.
void stage_step_zoom(Stage& stage, StageWindow& window);

/// Sets the translation nearest to `candidate` at which the content reaches the centre of the view.
void stage_clamp_pan(godot::Vector2 candidate);

/// Holds the playhead at its place near the left edge, while the song plays and the view is to follow it.
void stage_follow_playhead();

} // namespace wh
