// The layout of song files from before they had a version. Records refer to each other by "instance_id"
// numbers of their own, and each page holds the notes that are played on it.

#include "editing/editing.hpp"
#include "files/dictionary_reader.hpp"
#include "files/song_dictionary.hpp"
#include "files/song_keys.hpp"
#include "files/song_repair.hpp"
#include "model/model.hpp"

#include <godot_cpp/variant/array.hpp>
#include <godot_cpp/variant/dictionary.hpp>
#include <godot_cpp/variant/variant.hpp>
#include <godot_cpp/variant/vector2i.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

using namespace godot;

namespace wh {
namespace {

// Records without an id are all filed under this number, where a later one replaces an earlier
// one.
constexpr int64_t no_instance_id = -1;
constexpr int64_t fallback_volume = 127;
constexpr int64_t fallback_pan = 63;
constexpr int64_t fallback_velocity = 127;

// Builds the song from one legacy dictionary, in a single call of read on a song that was just
// reset. Pages and instruments come first and enter their file ids in the maps; contents,
// arrangement and groups then find the new records through those maps.
class LegacyReader {
public:
    explicit LegacyReader(const Dictionary& dictionary)
        : file_(dictionary), file_ticks_per_beat_(file_.whole(ticks_per_beat_key)) {}

    void read() {
        read_song_fields();
        file_.for_each(pages_key, [this](const DictionaryReader& stored) { read_page(stored); });
        file_.for_each("instruments", [this](const DictionaryReader& stored) { read_instrument(stored); });
        // Rows are found by instrument and page, or by lane and page, so this has to wait until
        // both lists are complete.
        read_contents();
        // Before the blocks, as viewing a page moves the playhead and the view.
        read_arrangement();
        read_blocks();
        read_groups();
    }

private:
    /// From an instance id to the new record's id, or to 0 if the file never defined it.
    using InstanceMap = std::map<int64_t, EntityId>;

    static int64_t instance_id(const DictionaryReader& stored) {
        return stored.whole("instance_id", no_instance_id);
    }

    // Converts file ticks to the song's resolution, rounding halves away from zero. From 480 ticks
    // per beat to 192 the factor is 0.4, so 102 gives 40.8, plus 0.5 is 41.3, and the result is
    // 41; -102 gives -41. Equal resolutions skip the float arithmetic, which holds whole numbers
    // exactly only up to 16,777,216.
    int64_t rescale(double ticks) const {
        if (file_ticks_per_beat_ == song_.ticks_per_beat) {
            return saturating_cast<int64_t>(ticks);
        }
        const float factor =
            static_cast<float>(song_.ticks_per_beat) / static_cast<float>(file_ticks_per_beat_);
        const float scaled = static_cast<float>(ticks) * factor;
        return saturating_cast<int64_t>(scaled + std::copysign(0.5f, scaled));
    }

    void read_song_fields() {
        file_("master_volume", song_.synth.master_volume, limits::of<&SynthState::master_volume>,
              fallback_master_volume);
        file_("global_bpm", song_.global_bpm, limits::of<&ModelState::global_bpm>, default_bpm);
        // Both halves are stored in one vector, the numerator in x and the denominator in y, so
        // 3/4 is (3, 4). Each is brought into its own range.
        const Vector2i metre =
            file_.value("global_time_signature", Vector2i(fallback_time_signature, fallback_time_signature));
        song_.global_time_signature_num = limits::of<&ModelState::global_time_signature_num>.admit(metre.x);
        song_.global_time_signature_denom =
            limits::of<&ModelState::global_time_signature_denom>.admit(metre.y);
        file_("global_pitch_guide", song_.global_pitch_guide);
        file_("soundfont", song_.soundfont_path);
        // This path matters for an autosave; after any other load, load_song puts the path of the
        // opened file in its place.
        file_("path", song_.current_song_path);
    }

    void read_page(const DictionaryReader& stored) {
        Page& page = *find_page(add_page());
        page_content_keys(stored, page);
        for_each_change_list(page, [](auto& changes) {
            for (auto& change : changes) {
                // The changes were read straight into the page, so they get ids of this song here,
                // before they are sorted.
                change.id = new_entity_id();
            }
            sort_as_if_inserted(changes);
        });
        pages_[instance_id(stored)] = page.id;
        // Kept for read_contents, which pairs entry i with page i. Each page must therefore add
        // exactly one entry, even if it has no contents.
        page_contents_.push_back(stored.value("instrument_contents"));
    }

    void read_instrument(const DictionaryReader& stored) {
        const EntityId id = add_instrument(false);
        // If two instruments share a file id, the later one gets the contents and group places
        // that refer to it.
        instruments_[instance_id(stored)] = id;

        Instrument& instrument = *find_instrument(id);
        stored("channel", instrument.midi_channel, limits::of<&Instrument::midi_channel>);
        stored("bank", instrument.soundfont_bank, limits::of<&Instrument::soundfont_bank>);
        stored("program", instrument.soundfont_program, limits::of<&Instrument::soundfont_program>);
        stored("volume", instrument.volume, limits::of<&Instrument::volume>, fallback_volume);
        stored("pan", instrument.pan, limits::of<&Instrument::pan>, fallback_pan);
        stored("synth_delay_send", instrument.delay_send, limits::of<&Instrument::delay_send>);
        stored.for_each("control_change_graphs", [&](const DictionaryReader& lane) {
            const int64_t controller =
                limits::of<&ControlChangeGraph::controller>.admit(lane.whole("controller"));
            // One map serves the lanes of all instruments, so a lane is found by its own id alone.
            // A negative controller number wraps around in the cast, -1 becoming the highest
            // unsigned value.
            lanes_[instance_id(lane)] = add_controller_lane(id, static_cast<uint64_t>(controller));
        });
    }

    void read_contents() {
        for (size_t index = 0; index < page_contents_.size(); ++index) {
            const EntityId page = song_.pages[index].id;
            const Dictionary contents = page_contents_[index];
            // keys and values come in the same order, so entry i belongs to instance i. The keys
            // are the file's instrument ids, not positions in the instrument list.
            const Array instances = contents.keys();
            const Array entries = contents.values();
            for (int64_t i = 0; i < instances.size(); ++i) {
                const DictionaryReader entry(entries[i]);
                read_notes(entry, instruments_[whole_number(instances[i])], page);
                entry.for_each("control_change_graph_contents", [&](const DictionaryReader& lane) {
                    read_changes(lane, lanes_[instance_id(lane)], page);
                });
            }
        }
    }

    void read_notes(const DictionaryReader& entry, EntityId instrument, EntityId page) {
        // An instrument that the file refers to but never defined arrives here as 0; without a row
        // its notes are skipped and the rest of the page is still read.
        InstrumentContents* row = find_instrument_contents(instrument, page);
        if (row == nullptr) {
            return;
        }
        entry.for_each("notes", [&](const DictionaryReader& stored) {
            // x is the time in file ticks and y the pitch, so only x is rescaled: (48, 60) at 96
            // ticks per beat becomes tick 96, pitch 60, at 192.
            const Vector2i place = stored.value("pos");
            Note& note = row->notes.push_back(new_record<Note>());
            note.song_pos = limits::of<&Note::song_pos>.admit(rescale(place.x));
            note.pitch = limits::of<&Note::pitch>.admit(place.y);
            note.length = limits::of<&Note::length>.admit(rescale(stored.value("length")));
            stored("velocity", note.velocity, limits::of<&Note::velocity>, fallback_velocity);
        });
        // Sorted once after the last note, so the file may hold its notes in any order.
        sort_as_if_inserted(row->notes);
    }

    // Works as read_notes does, for one controller lane on one page. The time is read apart from
    // the other keys because it has to be rescaled.
    void read_changes(const DictionaryReader& entry, EntityId lane, EntityId page) {
        ControlChangeGraphContents* row = find_control_change_graph_contents(lane, page);
        if (row == nullptr) {
            return;
        }
        entry.for_each("changes", [&](const DictionaryReader& stored) {
            ControlChange& change = row->changes.push_back(new_record<ControlChange>());
            change.song_pos = limits::of<&ControlChange::song_pos>.admit(rescale(stored.value("song_pos")));
            payload_keys(stored, change);
        });
        sort_as_if_inserted(row->changes);
    }

    void read_arrangement() {
        const Array order = file_.array("page_arrangement");
        for (int64_t i = 0; i < order.size(); ++i) {
            // An id without a page is passed over, while a page that is listed twice is arranged
            // twice.
            if (const Page* page = find_page(pages_[whole_number(order[i])])) {
                page_arrangement_create(page->id);
            }
        }
        const auto& entries = song_.page_arrangement;
        // Pages that the list leaves out would otherwise not be played, so they are arranged as
        // well unless archived. With pages A, B and C, of which C is archived, and a list of B and
        // an unknown id, the arrangement gets B and then A.
        for (const Page& page : song_.pages) {
            if (!page.archived &&
                std::ranges::find(entries, page.id, &PageArrangeEntry::page) == entries.end()) {
                page_arrangement_create(page.id);
            }
        }
        // There is nothing to view if the file has no pages, or only archived ones that its list
        // does not name.
        if (!entries.empty()) {
            viewing_page_entry_set_wrapped(entries.front().id);
        }
    }

    /// A missing block keeps the values of a new song.
    void read_blocks() {
        file_.block("player", song_.player);
        if (file_.has("synth_delay")) {
            file_.block("synth_delay", song_.synth.delay_unit);
        }
        if (file_.has("grid_data")) {
            file_.block("grid_data", song_.grid);
        }
        file_("stage_contents_zoom_level", song_.pan_zoom.zoom, limits::of<&PanZoom::zoom>);
        file_("stage_contents_pan", song_.pan_zoom.view_matrix_translation,
              limits::of<&PanZoom::view_matrix_translation>);
        file_("window_size", song_.pan_zoom.window_size, limits::of<&PanZoom::window_size>);
    }

    // Fills the groups that the song already has, by position, and adds one for each stored group
    // beyond them: with two present and three stored, the third is added. The size is read anew
    // each time, since read_group can make a group disappear. The layout waits until all groups
    // have their members.
    void read_groups() {
        size_t index = 0;
        file_.for_each("instrument_groups", [&](const DictionaryReader& stored) {
            read_group(stored,
                       index < song_.stage_groups.size() ? song_.stage_groups[index].id : add_stage_group());
            ++index;
        });
        layout_stage_groups_from(0);
    }

    void read_group(const DictionaryReader& stored, EntityId id) {
        // Moving an instrument can destroy its former group, so this one is looked up anew each time.
        const auto group = [id]() -> StageGroup& { return *find_stage_group(id); };
        group_extent_keys(stored, group());
        const Array members = stored.array("instruments");
        for (int64_t i = 0; i < members.size(); ++i) {
            // The id 0 stands for an instrument that the file never defined, and is skipped.
            if (const EntityId member = instruments_[whole_number(members[i])]) {
                // The target place is the group's current size, so members line up in the order in
                // which the file lists them.
                stage_group_add_instrument(member, id, saturating_cast<int32_t>(group().instruments.size()),
                                           false);
            }
        }
        // An unknown id leaves the group with the editing instrument it has.
        if (const EntityId editing = instruments_[stored.whole("editing_instrument")]) {
            group().editing_instrument = editing;
        }
    }

    ModelState& song_ = model_state();
    // Has to be declared before file_ticks_per_beat_, which is initialised from it; members are
    // initialised in the order of their declaration.
    DictionaryReader file_;
    int64_t file_ticks_per_beat_;
    // This map and the two below are read with the index operator, which adds a 0 for an unknown
    // id, so a lookup needs no test of its own but does change the map.
    InstanceMap pages_;
    InstanceMap instruments_;
    InstanceMap lanes_;
    std::vector<Variant> page_contents_; ///< Of each page in turn; it can be read once the instruments exist.
};

} // namespace

// Expects a song that was just reset and a caller that holds the write lock, as replace_song
// provides. The repair comes last, when all records and their links are in place.
void read_song_dictionary_legacy(const Dictionary& dictionary) {
    LegacyReader(dictionary).read();
    repair_song();
}

} // namespace wh
