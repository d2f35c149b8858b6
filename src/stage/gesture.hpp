// The steps of the mouse tools. input.cpp picks them by the interaction mode: one at the press, and one at
// every motion until the release.
#pragma once

#include "stage/geometry.hpp"
#include "stage/stage.hpp"

namespace wh {

/// What a step works with. Steps run only while there is an editing page.
struct Gesture {
    Stage& stage;
    StageWindow& window;
    const GuiInput& input;
    godot::Vector2 pointer;
    godot::Rect2 stage_rect;
    Page& page;
    int64_t song_pos; ///< of the pointer; on the grid while snap is on
};

// create.cpp

void press_create(const Gesture& gesture);
void drag_create(const Gesture& gesture);

/// The length of a note created at `song_pos`.
int64_t new_note_length(const Stage& stage, int64_t song_pos);

void stage_remember_note_length(Stage& stage, int64_t start, int64_t length);

/// The song position of a grid index.
int64_t grid_point(int64_t unit);

/// The grid steps from one position to another, each snapped first.
int32_t snap_units_between(int64_t from, int64_t to);

// tools.cpp

void erase_hovered(const Gesture& gesture);
void pick_instrument(const Gesture& gesture);
void drag_inner_loop(const Gesture& gesture);
void drag_group_edge(const Gesture& gesture);
void drag_piano_key(Stage& stage);
void paint_velocity(const Stage& stage);
void press_velocity_handle(const Gesture& gesture);

// move.cpp

void press_select(const Gesture& gesture);
void drag_selection(const Gesture& gesture);
void drag_velocity_handles(const Gesture& gesture);

// box_select.cpp

/// With `adding`, what is selected now stays selected whatever the box holds.
void begin_box_selection(bool adding);
void drag_box_selection(const Gesture& gesture);
/// What the layout of a box drag holds: the groups that the box reaches, and those whose selection it may
/// change back.
StageReach box_selection_reach(const Stage& stage);

} // namespace wh
