// Instruments, their controller lanes and the stage groups that show them.
//
// These operations keep every instrument in exactly one group, give every instrument and lane a row on every
// page, destroy a group that loses its last member and keep the groups stacked.
// Main thread only, unless a function says otherwise.
#pragma once

#include "model/model.hpp"

#include <cstdint>

namespace wh {

constexpr uint64_t percussion_channel = 9;
constexpr uint64_t percussion_bank = 128;

/// What a meter shows for silence, in decibels.
constexpr float meter_floor_db = -80.0f;
constexpr Vec2 silent_meter = {meter_floor_db, meter_floor_db};

/// The height of one controller lane on the stage, in rows.
constexpr int32_t rows_per_lane = 10;

/// An instrument on the lowest free channel (or the last channel if none is free) with its rows, in no group.
/// Opens no undo group.
EntityId create_default_instrument();

/// A default instrument at the end of the first group, which is created if need be. One undo step.
EntityId add_instrument(bool make_editing);

/// The same for a given group. A missing group is reported, and the first one stands in.
EntityId add_instrument_to_group(EntityId group, bool make_editing);

/// Gives the instrument a soundfont preset. Drums play on the percussion channel and nothing else does, so
/// the instrument moves onto it or off it, to the lowest free channel, and MIDI input follows; it stays where
/// it is when no such channel is free. One undo step.
void instrument_choose_preset(EntityId instrument, uint64_t bank, uint64_t program);

/// Destroys the instrument with its lanes and all their rows. One undo step.
void destroy_instrument(EntityId instrument);

/// Returns the new lane, or 0 if the instrument does not exist. One undo step.
EntityId add_controller_lane(EntityId instrument, uint64_t controller);

/// One undo step.
void destroy_controller_lane(EntityId instrument, EntityId lane);

/// Moves the instrument to `index` of the group, unless it is a member already. One undo step.
void stage_group_add_instrument(EntityId instrument, EntityId group, int32_t index, bool make_editing);

/// `index` is the instrument's place in the group. Opens no undo group.
void stage_group_remove_instrument_at(EntityId group, EntityId instrument, size_t index);

/// An empty group, for the caller to fill within its own undo group.
EntityId add_stage_group();
EntityId add_stage_group_at(size_t index);

/// Stacks the later groups under the one at `index`, which stays where it is unless the stack would leave the
/// rows that a song file holds: then all groups move together as far as they must.
void layout_stage_groups_from(int32_t index);

bool any_instrument_is_soloed();

/// Not muted, and soloed while any instrument of the song is: the instrument plays, and with `all_selectable`
/// the stage shows it.
bool instrument_is_heard(const Instrument& instrument, bool any_soloed);

/// The number of controller lanes that the group shows: those of its editing instrument, or with
/// `all_selectable` those of each member that is heard.
int32_t stage_group_graph_rows(const StageGroup& group);
/// The same, for a caller that asks of many groups and reads `any_instrument_is_soloed` once for them all.
int32_t stage_group_graph_rows(const StageGroup& group, bool any_soloed);

/// The group of the first instrument on the channel, or null. Any thread that holds the reader side.
StageGroup* stage_group_of_midi_channel(int64_t channel);

/// The first instrument on the channel, or 0.
EntityId instrument_by_midi_channel(int32_t channel);

} // namespace wh
