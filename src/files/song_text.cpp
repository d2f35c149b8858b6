#include "files/song_text.hpp"

#include "files/disk.hpp"
#include "files/song_repair.hpp"
#include "files/text_grammar.hpp"
#include "model/id_hash.hpp"
#include "model/limits.hpp"
#include "model/model.hpp"

#include <godot_cpp/variant/packed_byte_array.hpp>

#include <algorithm>
#include <vector>

using namespace godot;

namespace wh {
namespace {

using TextPairs = std::vector<TextPair>;

constexpr TextSpan magic = "WRENHARMONIUM";

/// A key may be cut short: the first one that `name` begins with stands for it.
const TextValue* find_value(const TextPairs& pairs, TextSpan name) {
    const auto found =
        std::ranges::find_if(pairs, [name](const TextPair& pair) { return name.starts_with(pair.key); });
    return found == pairs.end() ? nullptr : &found->value;
}

template <class T>
void read_number(const TextPairs& pairs, TextSpan name, Relaxed<T>& field, limits::Whole range) {
    if (const TextValue* value = find_value(pairs, name)) {
        field = static_cast<T>(range.admit(static_cast<int64_t>(leading_number(value->text))));
    }
}

bool read_flag(const TextPairs& pairs, TextSpan name) {
    const TextValue* value = find_value(pairs, name);
    return value != nullptr && TextSpan("true").starts_with(value->text);
}

void read_fields(const TextPairs& pairs, ControlChangeGraph& lane);
void read_fields(const TextPairs& pairs, Instrument& instrument);

/// A record for each numbered object in the list under `name`.
template <class Record>
ModelList<Record> read_records(const TextPairs& pairs, TextSpan name) {
    ModelList<Record> records;
    if (const TextValue* list = find_value(pairs, name)) {
        for (const TextValue& item : list->items) {
            if (item.kind == TextValue::Kind::NumberedObject) {
                read_fields(item.pairs, records.push_back({item.first_key.number}));
            }
        }
    }
    return records;
}

void read_fields(const TextPairs& pairs, ControlChangeGraph& lane) {
    read_number(pairs, "controller", lane.controller, limits::of<&ControlChangeGraph::controller>);
}

void read_fields(const TextPairs& pairs, Instrument& instrument) {
    read_number(pairs, "midi_channel", instrument.midi_channel, limits::of<&Instrument::midi_channel>);
    read_number(pairs, "soundfont_bank", instrument.soundfont_bank, limits::of<&Instrument::soundfont_bank>);
    read_number(pairs, "soundfont_program", instrument.soundfont_program,
                limits::of<&Instrument::soundfont_program>);
    read_number(pairs, "volume", instrument.volume, limits::of<&Instrument::volume>);
    read_number(pairs, "pan", instrument.pan, limits::of<&Instrument::pan>);
    instrument.control_change_graphs = read_records<ControlChangeGraph>(pairs, "control_change_graphs");
    instrument.solo = read_flag(pairs, "solo");
    instrument.mute = read_flag(pairs, "mute");
}

/// Moves the counter past the file's, one step further for each record, and past every id. A record gets a
/// new id if the counter had already passed its own, which the song, the clipboard or the undo history may
/// then hold.
void settle_ids(ModelList<Instrument>& instruments, uint64_t stored_counter) {
    std::vector<EntityId*> ids;
    for (Instrument& instrument : instruments) {
        ids.push_back(&instrument.id);
        for (ControlChangeGraph& lane : instrument.control_change_graphs) {
            ids.push_back(&lane.id);
        }
    }

    int64_t& counter = edit_context().id_gen;
    const int64_t last_given = counter;
    const int64_t start = is_storable_id(stored_counter) ? static_cast<int64_t>(stored_counter) : 0;
    counter = std::max(counter, start + std::ssize(ids));

    IdHashSet taken;
    std::vector<EntityId*> clashing;
    for (EntityId* id : ids) {
        if (is_storable_id(*id) && static_cast<int64_t>(*id) > last_given && taken.insert(*id).second) {
            counter = std::max(counter, static_cast<int64_t>(*id));
        } else {
            clashing.push_back(id);
        }
    }
    for (EntityId* id : clashing) {
        *id = new_entity_id();
    }
}

void add_to_song(ModelList<Instrument> instruments) {
    const WriteLock lock;
    ModelState& song = model_state();
    for (Instrument& instrument : instruments) {
        song.instruments.push_back(std::move(instrument));
    }
    if (!song.pages.empty()) {
        const SuppressRecording quietly;
        const bool was_unsaved = has_unsaved_changes();
        adopt_new_instruments();
        edit_context().has_unsaved_changes = was_unsaved;
    }
}

Failure load_text(TextSpan text) {
    if (!text.starts_with(magic)) {
        return "load error: loading contents (WRENHARMONIUM)";
    }
    size_t position = magic.size();
    TextPair counter;
    if (!song_text_parse_pair(text, position, counter)) {
        return "load error: loading contents (no id-gen)";
    }
    auto instruments = read_records<Instrument>(song_text_parse_pairs(text, position), "instruments");
    settle_ids(instruments, leading_number(counter.value.text));
    add_to_song(std::move(instruments));
    return {};
}

Failure load_text_file(const String& path) {
    PackedByteArray bytes;
    if (const Failure failure = read_file(path, bytes)) {
        return "load error: loading contents (" + *failure + ")";
    }
    return load_text({reinterpret_cast<const char*>(bytes.ptr()), static_cast<size_t>(bytes.size())});
}

} // namespace

void song_text_load(const String& path) {
    if (model_is_ready()) {
        report(load_text_file(path), "load", path);
    }
}

} // namespace wh
