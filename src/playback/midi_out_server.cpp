/*
 * Picks a route for each MIDI message as it is sent, to the synthesizer or the device, and turns
 * edits of the song into such messages. Notes first pass through `set_key_down`, which keeps in
 * `KeyMarks` the group whose key each channel holds and derives the groups' `key_down` from those
 * marks. Changed programs, volumes and pans go out at once, while new instruments and those with a
 * changed channel or bank wait in a set until `refresh_stale_channels` sends their whole state.
 * Presets are requested in the order in which the song first needs their channels.
 */
#include "playback/midi_out_server.hpp"

#include "common/class_reference.hpp"
#include "editing/instruments.hpp"
#include "model/model.hpp"
#include "playback/instrument_midi.hpp"
#include "playback/synth.hpp"
#include "playback/synthesizer.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <limits>
#include <utility>
#include <vector>

using namespace godot;

namespace wh {
namespace {

constexpr int64_t reset_all_controller = 121;

// Only ever grows. The release increment in `KeyMarks::show` pairs with the acquire load in
// `key_down_change_count`.
std::atomic<uint64_t> key_down_changes = 0;

// The pointer leads into the song's own list, so use it at once and don't keep it across an edit.
// Null when no group has the id, as when the group was deleted while its key was held.
StageGroup* group_by_id(EntityId id) {
    for (StageGroup& group : model_state().stage_groups) {
        if (group.id == id) {
            return &group;
        }
    }
    return nullptr;
}

// `Value` must be the type in which the edit record holds the field: unsigned for bank and
// program, signed for volume and pan. The channel is looked up at the time of sending; if the
// instrument isn't found, nothing is sent.
template <class Value>
void send_edited_value(const EditRecord& edit, void (MIDIOutServer::*send)(int64_t, int64_t)) {
    if (const Instrument* instrument = find_instrument(edit.owner.id)) {
        (midi_out_server->*send)(channel_of(*instrument), static_cast<int64_t>(edit.new_value<Value>()));
    }
}

/// Where the instrument's first note lies from the playhead on the editing page, which is where playback
/// starts; the end of time when none does.
int64_t first_note_to_play(const Instrument& instrument) {
    const ModelState& song = model_state();
    const InstrumentContents* row = try_find_instrument_contents(instrument.id, song.editing_page);
    if (!row) {
        return std::numeric_limits<int64_t>::max();
    }
    // With the playhead at 960 and notes at 0, 480 and 1920, this is index 2, so the result is
    // 1920. An index equal to the size means that no note is left to play.
    const size_t first = first_at_or_after(row->notes, song.player.playhead_start_ticks.get());
    return first < row->notes.size() ? row->notes[first].song_pos.get() : std::numeric_limits<int64_t>::max();
}

/// Each instrument's channel once, in the order in which playback first needs them, so that the samples of
/// a song's first notes unpack first.
std::vector<ChannelToLoad> instrument_channels_in_playing_order() {
    std::vector<std::pair<int64_t, int64_t>> firsts;
    for (const Instrument& instrument : model_state().instruments) {
        const int64_t channel = channel_of(instrument);
        // The cast turns a negative channel into a huge number, so one comparison rejects both
        // ends of the range, and the bit set below is never indexed outside it.
        if (static_cast<uint64_t>(channel) < synth_channel_count) {
            firsts.emplace_back(first_note_to_play(instrument), channel);
        }
    }
    // Pairs compare by position and then by channel: (960, 2), (0, 5), (0, 1) become (0, 1), (0,
    // 5), (960, 2). Instruments without a note to play come last.
    std::ranges::sort(firsts);
    std::vector<ChannelToLoad> channels;
    ChannelSet taken;
    for (const auto& [song_pos, channel] : firsts) {
        // After the sort, the first pair of a channel is its earliest. Two instruments on channel
        // 3 that start at 480 and 0 leave one entry, at 0.
        if (!taken.test(static_cast<size_t>(channel))) {
            taken.set(static_cast<size_t>(channel));
            channels.push_back({channel, song_pos});
        }
    }
    return channels;
}

} // namespace

/// By channel and key: the group whose key a note-on marked down, or 0. A note-off clears the key there,
/// whichever group lists the channel's instrument by then, so that no edit in between leaves it lit.
struct KeyMarks {
    static constexpr size_t channel_count = last_midi_channel + 1;

    // Atomic because the main thread and the playback thread may both send notes. All marks start
    // at 0, which stands for no group.
    std::array<std::array<std::atomic<EntityId>, midi_key_count>, channel_count> groups{};

    /// Down while a channel's note-on holds it there.
    void show(EntityId group_id, size_t key) const {
        // An empty mark and a group deleted since its note-on both end here, with no key to update
        // and no change to count.
        StageGroup* group = group_id != 0 ? group_by_id(group_id) : nullptr;
        if (!group) {
            return;
        }
        // Worked out from the marks of all channels instead of copied from the latest message,
        // because several channels may hold one key of a group. If channels 2 and 5 both hold key
        // 60 for the same group, a note-off on 2 leaves the mark of 5, and the key stays down.
        group->key_down[key] =
            std::ranges::any_of(groups, [&](const auto& keys) { return keys[key] == group_id; });
        // After the key, so that a reader who sees the count sees the key too.
        key_down_changes.fetch_add(1, std::memory_order_release);
    }
};

void MIDIOutServer::set_key_down(int64_t channel, int64_t key, bool down) {
    // Guards the indexing of the marks only; `note_on` and `note_off` still send the message on.
    if (key < 0 || key >= midi_key_count || channel < 0 ||
        channel >= static_cast<int64_t>(KeyMarks::channel_count)) {
        return;
    }
    // Stays null for a release, and for a press on a channel that no stage group lists; either way
    // the mark becomes 0.
    const StageGroup* listing = down ? stage_group_of_midi_channel(channel) : nullptr;
    const EntityId group = listing ? listing->id : 0;
    const auto slot = static_cast<size_t>(key);
    // The new mark must be in place before `show` runs, since `show` reads the marks back. The
    // exchange hands over the old group in the same atomic step, so a change by the other thread
    // can't slip in between.
    const EntityId before = key_marks_->groups[static_cast<size_t>(channel)][slot].exchange(group);
    // On a release the new group is 0, so this call is the one that lifts the key. On a second
    // note-on after the instrument has moved from group 3 to group 7, it updates group 3, which
    // would otherwise stay lit.
    if (before != group) {
        key_marks_->show(before, slot);
    }
    key_marks_->show(group, slot);
}

uint64_t key_down_change_count() {
    return key_down_changes.load(std::memory_order_acquire);
}

void MIDIOutServer::_bind_methods() {
    describe_class(
        get_class_static(), "Sends MIDI messages to the synthesizer and to a MIDI output device.",
        "The singleton [code]MIDIOutServer[/code] sends each message to the built-in synthesizer while "
        "it runs, and otherwise to the MIDI output device that is open, device 0 at start-up. Channels "
        "count from 0 to 15, keys, velocities and controller values from 0 to 127.");
    const auto bind = [](const MethodDefinition& definition, auto method, const char* text) {
        bind_described<MIDIOutServer>(definition, method, text);
    };
    // The argument names given to `D_METHOD` are those that `[param ...]` in the texts refers to,
    // so rename them together.
    bind(D_METHOD("note_off", "channel", "key", "velocity"), &MIDIOutServer::note_off,
         "Ends the note [param key] on [param channel].");
    bind(D_METHOD("note_on", "channel", "key", "velocity"), &MIDIOutServer::note_on,
         "Starts the note [param key] on [param channel] at [param velocity].");
    bind(D_METHOD("bank_select", "channel", "bank"), &MIDIOutServer::bank_select,
         "Selects the soundfont bank for the next program change on [param channel].");
    bind(D_METHOD("program_change", "channel", "program"), &MIDIOutServer::program_change,
         "Gives [param channel] the preset [param program] of its selected bank.");
    bind(D_METHOD("channel_volume", "channel", "volume"), &MIDIOutServer::channel_volume,
         "Sets the volume of [param channel], as MIDI controller 7.");
    bind(D_METHOD("channel_pan", "channel", "pan"), &MIDIOutServer::channel_pan,
         "Sets the pan of [param channel], as MIDI controller 10: 0 is left, 127 right.");
    bind(D_METHOD("channel_pitch_wheel", "channel", "pitch_wheel"), &MIDIOutServer::channel_pitch_wheel,
         "Sets the pitch wheel of [param channel], from 0 to 16383; 8192 is the middle.");
    bind(D_METHOD("channel_control_change", "channel", "controller", "amount"),
         &MIDIOutServer::channel_control_change,
         "Sends [param amount] to [param controller] on [param channel].");
    bind(D_METHOD("get_open_device_id"), &MIDIOutServer::get_open_device_id,
         "Returns the number of the MIDI output device that was opened last.");
    bind(D_METHOD("get_output_device_count"), &MIDIOutServer::get_output_device_count,
         "Returns the number of MIDI output devices.");
    bind(D_METHOD("get_output_device_name", "device_id"), &MIDIOutServer::get_output_device_name,
         "Returns the name of the MIDI output device [param device_id].");
    bind(D_METHOD("open_device", "device_id"), &MIDIOutServer::open_device,
         "Closes the open MIDI output device and opens [param device_id] in its place.");
    bind(D_METHOD("process_input_event", "event"), &MIDIOutServer::process_input_event,
         "Sends on the note, controller or pitch-wheel message of a MIDI input event.");
    bind(D_METHOD("debug_print"), &MIDIOutServer::debug_print,
         "Prints the state of MIDI output, for debugging.");
    bind(D_METHOD("reset_controllers"), &MIDIOutServer::reset_controllers,
         "Resets every controller on the channel of each instrument.");
}

MIDIOutServer::MIDIOutServer() : key_marks_(std::make_unique<KeyMarks>()) {
    open_device(0);
}

// Defined here, where `KeyMarks` is a complete type, because the header only declares it and a
// `unique_ptr` can't delete an incomplete type.
MIDIOutServer::~MIDIOutServer() = default;

// Asked again for each message, so the route may change between two of them. Null both while
// `synth` isn't linked and while it has no synthesizer to offer.
Synthesizer* MIDIOutServer::synthesizer() const {
    return synth ? synth->synthesizer() : nullptr;
}

void MIDIOutServer::note_off(int64_t channel, int64_t key, int64_t velocity) {
    set_key_down(channel, key, false);
    if (Synthesizer* target = synthesizer()) {
        // The release velocity reaches the device only.
        target->note_off(channel, key);
    } else {
        device_.send(MidiStatus::NoteOff, channel, key, velocity);
    }
}

void MIDIOutServer::note_on(int64_t channel, int64_t key, int64_t velocity) {
    // In MIDI a note-on with velocity 0 ends the note, so it clears the mark, although the message
    // goes out unchanged as a note-on.
    set_key_down(channel, key, velocity > 0);
    if (Synthesizer* target = synthesizer()) {
        target->note_on(channel, key, velocity);
    } else {
        device_.send(MidiStatus::NoteOn, channel, key, velocity);
    }
}

void MIDIOutServer::bank_select(int64_t channel, int64_t bank) {
    if (Synthesizer* target = synthesizer()) {
        target->bank_select(channel, bank);
    }
}

void MIDIOutServer::program_change(int64_t channel, int64_t program) {
    if (Synthesizer* target = synthesizer()) {
        target->program_change(channel, program);
    } else {
        // A program change has one data byte; the 0 merely fills the place of the second.
        device_.send(MidiStatus::ProgramChange, channel, program, 0);
    }
}

void MIDIOutServer::channel_volume(int64_t channel, int64_t volume) {
    channel_control_change(channel, volume_controller, volume);
}

void MIDIOutServer::channel_pan(int64_t channel, int64_t pan) {
    channel_control_change(channel, pan_controller, pan);
}

void MIDIOutServer::channel_pitch_wheel(int64_t channel, int64_t pitch_wheel) {
    if (Synthesizer* target = synthesizer()) {
        target->pitch_bend(channel, pitch_wheel);
    } else {
        // The 14-bit value travels as two 7-bit data bytes, the low one first: 8192 becomes 0 and
        // 64, and 16383 becomes 127 and 127.
        device_.send(MidiStatus::PitchWheel, channel, pitch_wheel & data_byte_mask,
                     pitch_wheel >> data_byte_bits);
    }
}

void MIDIOutServer::channel_control_change(int64_t channel, int64_t controller, int64_t amount) {
    if (Synthesizer* target = synthesizer()) {
        target->channel_control_change(channel, controller, amount);
    } else {
        device_.send(MidiStatus::ControlChange, channel, controller, amount);
    }
}

void MIDIOutServer::process_input_event(const Ref<InputEventMIDI>& event) {
    if (event.is_null()) {
        return;
    }
    const int64_t channel = event->get_channel();
    switch (event->get_message()) {
    case MIDI_MESSAGE_NOTE_OFF:
        return note_off(channel, event->get_pitch(), event->get_velocity());
    case MIDI_MESSAGE_NOTE_ON:
        return note_on(channel, event->get_pitch(), event->get_velocity());
    case MIDI_MESSAGE_CONTROL_CHANGE:
        return channel_control_change(channel, event->get_controller_number(), event->get_controller_value());
    case MIDI_MESSAGE_PITCH_BEND:
        // Godot delivers the wheel's 14-bit value in the event's pitch field, which holds the key
        // for notes.
        return channel_pitch_wheel(channel, event->get_pitch());
    default:
        return;
    }
}

void MIDIOutServer::reset_controllers() {
    for (const Instrument& instrument : model_state().instruments) {
        channel_control_change(channel_of(instrument), reset_all_controller, 0);
    }
}

void MIDIOutServer::load_instrument_presets() {
    if (Synthesizer* target = synthesizer()) {
        target->load_presets(instrument_channels_in_playing_order());
    }
}

// As a set of ids, it sends an instrument once however often it was marked, and an instrument
// deleted before the refresh is simply not found.
void MIDIOutServer::mark_channel_stale(EntityId instrument) {
    stale_instruments_.insert(instrument);
}

void MIDIOutServer::refresh_stale_channels() {
    // The member is emptied before the first message goes out, and the loop runs over the old
    // contents.
    for (const EntityId id : std::exchange(stale_instruments_, {})) {
        if (const Instrument* instrument = try_find<Instrument>(id)) {
            send_instrument_state(*this, *instrument);
        }
    }
}

// A song was loaded: its samples load meanwhile, and most often are there by the time it first plays.
void MIDIOutServer::refresh_all_channels() {
    // All instruments are sent below, so older marks, which may name instruments of the previous
    // song, have nothing left to do.
    stale_instruments_.clear();
    for (const Instrument& instrument : model_state().instruments) {
        send_instrument_state(*this, instrument);
    }
    // The request names channels and positions but no programs, so it comes after the loop that
    // sends these.
    if (Synthesizer* target = synthesizer()) {
        target->load_presets(instrument_channels_in_playing_order());
    }
}

int32_t MIDIOutServer::get_open_device_id() const {
    return open_device_id;
}

int32_t MIDIOutServer::get_output_device_count() const {
    return MidiDevice::count();
}

String MIDIOutServer::get_output_device_name(int32_t device_id) const {
    return MidiDevice::name(device_id).c_str();
}

int32_t MIDIOutServer::open_device(int32_t device_id) {
    open_device_id = device_id;
    return device_.open(device_id);
}

void midi_out_apply_instrument_edit(const EditRecord& edit) {
    if (!midi_out_server) {
        return;
    }
    switch (edit.tag) {
    case WH_EDIT_TAG_instruments_INSERT:
        // For an insertion the new instrument's id is in the change's key; for the field edits
        // below, the instrument is the record's owner.
        return midi_out_server->mark_channel_stale(std::get<ElementChange>(edit.payload).key.id);
    case WH_EDIT_TAG_Instrument_midi_channel:
        return midi_out_server->mark_channel_stale(edit.owner.id);
    case WH_EDIT_TAG_Instrument_soundfont_bank:
        // A bank is heard only from the next program change.
        midi_out_server->mark_channel_stale(edit.owner.id);
        // Sent now as well as marked, so that a program edit arriving before the refresh already
        // picks from the new bank.
        return send_edited_value<uint64_t>(edit, &MIDIOutServer::bank_select);
    case WH_EDIT_TAG_Instrument_soundfont_program:
        return send_edited_value<uint64_t>(edit, &MIDIOutServer::program_change);
    case WH_EDIT_TAG_Instrument_volume:
        return send_edited_value<int64_t>(edit, &MIDIOutServer::channel_volume);
    case WH_EDIT_TAG_Instrument_pan:
        return send_edited_value<int64_t>(edit, &MIDIOutServer::channel_pan);
    default:
        return;
    }
}

void midi_out_send_instrument_states() {
    if (midi_out_server) {
        midi_out_server->refresh_all_channels();
    }
}

} // namespace wh
