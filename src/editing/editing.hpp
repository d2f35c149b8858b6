// The editing layer: what is composed from the accessors of the model, and the arithmetic of song time.
#pragma once

#include "editing/arithmetic.hpp"
#include "editing/clipboard.hpp"
#include "editing/event_cursor.hpp"
#include "editing/event_track.hpp"
#include "editing/instruments.hpp"
#include "editing/musical_time.hpp"
#include "editing/notes.hpp"
#include "editing/pages.hpp"
#include "editing/pitch_guide.hpp"
#include "editing/selection.hpp"
#include "editing/snap_grid.hpp"
#include "editing/song_reset.hpp"
#include "editing/stage_stack.hpp"
#include "editing/world.hpp"
#include "editing/wrapped_setters.hpp"
