// The sounds that editing makes.
#pragma once

#include "stage/stage.hpp"

namespace wh {

/// Holds a piano key down on the group's editing instrument, as a MIDI keyboard would: a running take records
/// it. The key held before is released first.
void stage_preview_note_start(Stage& stage, EntityId group, int32_t pitch);
void stage_preview_note_stop(Stage& stage);

/// Sounds a note that ends by itself.
void stage_audition(EntityId instrument, int64_t pitch, int64_t velocity);

} // namespace wh
