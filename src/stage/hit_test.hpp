// From the pointer to what lies under it, and from there to what a press would do.
#pragma once

#include "stage/geometry.hpp"
#include "stage/stage.hpp"

namespace wh {

/// What a hit test at `pointer` would see now.
Stage::HoverBasis stage_hover_basis(const StageView& view, godot::Vector2 pointer,
                                    const godot::Rect2& stage_rect);

/// Nothing under the pointer, until the next hit test.
void stage_clear_hover(Stage& stage);

/// Recomputes the hover and the hovered lists. `pointer` is stage-local.
void stage_hit_test(Stage& stage, const StageWindow& window, godot::Vector2 pointer,
                    const godot::Rect2& stage_rect);

/// What a left press does at the last hover, with the tool in use and the modifiers of `input`.
StageInteractionMode stage_interaction_mode(const Stage& stage, const GuiInput& input);

/// The song position of the hover; on the grid while snap is on.
int64_t snapped_song_pos(const StageHover& hover);

} // namespace wh
