/*
 * Sounds notes through the MIDI player, either as a key held until it is released or as a single
 * note with a given velocity. The held key's group, pitch and channel are kept in the stage, where
 * a group of 0 means that no key is held. Starting a key stops the last one first, so the stage
 * holds one at most.
 */
#include "stage/preview.hpp"

#include "editing/arithmetic.hpp"
#include "playback/midi_out_player.hpp"
#include "stage/geometry.hpp"

#include <godot_cpp/classes/input_event_midi.hpp>

using namespace godot;

namespace wh {
namespace {

/// A velocity of 0 releases the key.
void send_preview_key(const Stage& stage, int32_t velocity) {
    Ref<InputEventMIDI> event;
    event.instantiate();
    // The release is a note-on too, as MIDI reads one with velocity 0 as a note-off.
    event->set_message(MIDI_MESSAGE_NOTE_ON);
    event->set_channel(stage.preview_channel);
    event->set_pitch(stage.preview_pitch);
    event->set_velocity(velocity);
    midi_out_player->record_input_event(event);
}

} // namespace

void stage_preview_note_start(Stage& stage, EntityId group, int32_t pitch) {
    stage_preview_note_stop(stage);
    const Instrument* instrument = find_instrument(StageGroup_editing_instrument_get(group));
    if (!instrument) {
        return;
    }
    stage.preview_group = group;
    stage.preview_pitch = pitch;
    // Kept, since the group may edit another instrument by the time that the key is released.
    stage.preview_channel = saturating_cast<int32_t>(instrument->midi_channel.get());
    send_preview_key(stage, highest_midi_value);
}

void stage_preview_note_stop(Stage& stage) {
    if (stage.preview_group != 0) {
        // Must come before the fields are cleared, since the release is built from the stored
        // pitch and channel.
        send_preview_key(stage, 0);
    }
    stage.preview_group = 0;
    stage.preview_pitch = 0;
}

void stage_audition(EntityId instrument, int64_t pitch, int64_t velocity) {
    if (const Instrument* found = find_instrument(instrument)) {
        midi_out_player->preview_note(saturating_cast<int64_t>(found->midi_channel.get()), pitch, velocity);
    }
}

} // namespace wh
