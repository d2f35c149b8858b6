#include "files/midi_import.hpp"

#include "editing/editing.hpp"
#include "files/song_repair.hpp"
#include "model/model.hpp"

#include <godot_cpp/variant/utility_functions.hpp>

#include <algorithm>

using namespace godot;

namespace wh {
namespace {

/// How far the imported events reach.
struct Extent {
    int64_t end = 0;
    int64_t lowest_pitch = midi_key_count;
    int64_t highest_pitch = -1;
};

/// Instruments get the free channels in turn, whichever they had in the file. Drums play from their bank, and
/// the first kit keeps the drum channel, where other programs look for it.
EntityId add_imported_instrument(const AddInstrumentData& data) {
    if (!data.program) {
        UtilityFunctions::print("program was never set for channel:", int64_t{data.channel});
    }
    const bool drums = data.channel == percussion_channel;
    const bool keeps_drum_channel =
        drums && instrument_by_midi_channel(static_cast<int32_t>(percussion_channel)) == 0;
    Instrument& instrument = *find_instrument(add_instrument(false));
    if (keeps_drum_channel) {
        instrument.midi_channel = percussion_channel;
    }
    instrument.soundfont_program = data.program.value_or(0);
    instrument.soundfont_bank = drums ? percussion_bank : 0;
    if (data.volume) {
        instrument.volume = *data.volume;
    }
    if (data.pan) {
        instrument.pan = *data.pan;
    }
    return instrument.id;
}

void add_notes(ModelList<Note>& notes, const std::vector<AddNoteData>& gathered, Extent& extent) {
    notes.reserve(gathered.size());
    for (const AddNoteData& note : gathered) {
        notes.push_back({new_entity_id(), note.song_pos, note.pitch, note.length, note.velocity});
        extent.end = std::max(extent.end, int64_t{note.song_pos} + note.length);
        extent.lowest_pitch = std::min<int64_t>(extent.lowest_pitch, note.pitch);
        extent.highest_pitch = std::max<int64_t>(extent.highest_pitch, note.pitch);
    }
    sort_as_if_inserted(notes);
}

void add_changes(ModelList<ControlChange>& changes, const AddLaneData& lane, Extent& extent) {
    for (const AddControlChangeData& change : lane.changes) {
        changes.push_back({new_entity_id(), change.song_pos, change.value});
        extent.end = std::max<int64_t>(extent.end, change.song_pos);
    }
    // Changes at one tick stay in the file's order: a pedal that is lifted and pressed again has to end up
    // down.
    sort_by_position(changes);
}

/// The file plays at the format's default tempo until its first tempo event.
void set_tempo(Page& page, const std::vector<AddTempoChangeData>& changes) {
    auto later = changes.begin();
    float bpm = default_bpm;
    if (later != changes.end() && later->song_pos <= 0) {
        bpm = later++->bpm;
    }
    global_bpm_set(bpm);
    for (; later != changes.end(); ++later) {
        if (later->bpm != bpm) {
            bpm = later->bpm;
            page.tempo_changes.push_back({new_entity_id(), later->song_pos, bpm});
        }
    }
}

} // namespace

void midi_file_import(const MIDIFileContent& content) {
    const EntityId page = editing_page_get();
    Extent extent;
    for (const AddInstrumentData& data : content.instruments) {
        const EntityId instrument = add_imported_instrument(data);
        add_notes(find_instrument_contents(instrument, page)->notes, data.notes, extent);
        for (const AddLaneData& gathered : data.ccs) {
            const EntityId lane = add_controller_lane(instrument, gathered.controller);
            add_changes(find_control_change_graph_contents(lane, page)->changes, gathered, extent);
        }
    }

    ticks_per_beat_set(content.ticks_per_beat);
    set_tempo(*find_page(page), content.tempo_changes);
    Page_length_set(page, page_ticks(extent.end));
    if (extent.lowest_pitch <= extent.highest_pitch) {
        StageGroup_y_midi_note_begin_set_unwrapped(stage_groups_at(0), extent.lowest_pitch);
        StageGroup_y_midi_note_end_set_unwrapped(stage_groups_at(0), extent.highest_pitch);
    }
}

} // namespace wh
