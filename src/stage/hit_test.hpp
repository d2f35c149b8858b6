// From the pointer to what lies under it, and from there to what a press would do.
#pragma once

#include "stage/stage.hpp"

namespace wh {

/// Recomputes the hover and the hovered lists. `pointer` is stage-local.
void stage_hit_test(Stage& stage, const StageWindow& window, godot::Vector2 pointer,
                    const godot::Rect2& stage_rect);

/// What a left press does at the last hover, with the tool in use and the modifiers of `input`.
StageInteractionMode stage_interaction_mode(const Stage& stage, const GuiInput& input);

/// The song position of the hover; on the grid while snap is on.
int64_t snapped_song_pos(const StageHover& hover);

} // namespace wh
