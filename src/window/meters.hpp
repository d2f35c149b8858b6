// The level meters of the master output and of each instrument: how they move, and their widget.
#pragma once

#include "model/model.hpp"

#include <godot_cpp/variant/vector2.hpp>

#include <optional>

namespace wh {

struct BuildContext;

/// The meter that the song keeps for display, in `SynthState` and in each `Instrument`.
struct VolumeMeter {
    Relaxed<Vec2>& levels; ///< In decibels.
    Relaxed<bool>& clipped;
};

template <class Owner>
VolumeMeter meter_of(Owner& owner) {
    return {owner.display_meter, owner.display_clipped};
}

/// Lets each side fall by `decay` decibels, or jump up to its linear `peak`. Says whether anything changed.
bool decay_volume_meter(float decay, godot::Vector2 peak, VolumeMeter meter);

/// Reads the synthesizer's peaks into every meter, `delta` seconds on. Says whether any moved.
bool update_volume_meters(double delta);

void clear_clip_lamps();

/// Two bars, the volume slider over them and the clip lamp. Gives the volume, 0..1, while it is dragged.
std::optional<float> build_volume_meter(const BuildContext& build, float volume, VolumeMeter meter);

} // namespace wh
