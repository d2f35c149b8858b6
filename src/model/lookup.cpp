// Finding records: each kind's lists are named once, in the order a search takes them, and a search starts
// from the list of its last hit. Contents rows come from the index that their table keeps.
#include "model/lookup.hpp"

#include "model/hooks.hpp"
#include "model/rows.hpp"

#include <algorithm>
#include <mutex>
#include <set>
#include <tuple>

namespace wh {
namespace {

/// One list that holds records of a kind.
template <class Record>
struct OneList {
    ModelList<Record>& list;
    bool is_sorted = false;

    size_t size() const { return 1; }
    Location<Record> at(size_t) const { return {&list, 0, is_sorted}; }
};

/// One list in each record of a table, such as the notes of every row.
template <class Owner, class Record, class Table = ModelList<Owner>>
struct ListInEach {
    Table& owners;
    ModelList<Record> Owner::*member;
    bool is_sorted = false;

    size_t size() const { return owners.size(); }
    Location<Record> at(size_t index) const { return {&(owners[index].*member), 0, is_sorted}; }
};

/// The lists that hold one kind of record, numbered from 0 through the parts in their order.
template <class Record, class... Parts>
class Shelves {
public:
    explicit Shelves(Parts... parts) : parts_(parts...) {}

    size_t size() const {
        return std::apply([](const auto&... part) { return (part.size() + ... + 0); }, parts_);
    }

    /// None beyond the last.
    Location<Record> operator[](size_t number) const {
        Location<Record> found;
        const auto look_in = [&](const auto& part) {
            if (found.list) {
                return;
            }
            if (number < part.size()) {
                found = part.at(number);
            } else {
                number -= part.size();
            }
        };
        std::apply([&](const auto&... part) { (look_in(part), ...); }, parts_);
        return found;
    }

private:
    std::tuple<Parts...> parts_;
};

constexpr bool sorted = true;

// Where each kind of record can stand: the clipboard's lists before the song's.

auto shelves_of(Note*, ModelState& song) {
    using InEachRow = ListInEach<InstrumentContents, Note, InstrumentContentsTable>;
    return Shelves<Note, ListInEach<NotesOfInstrument, Note>, InEachRow, InEachRow>(
        {song.selection_copy.notes_of_instruments, &NotesOfInstrument::notes},
        {song.instrument_contents, &InstrumentContents::notes, sorted},
        {song.instrument_contents, &InstrumentContents::recording_notes});
}

auto shelves_of(ControlChange*, ModelState& song) {
    return Shelves<ControlChange, ListInEach<ChangesOfGraph, ControlChange>,
                   ListInEach<ControlChangeGraphContents, ControlChange, ControlChangeGraphContentsTable>>(
        {song.selection_copy.changes_of_graphs, &ChangesOfGraph::changes},
        {song.control_change_graph_contents, &ControlChangeGraphContents::changes, sorted});
}

auto shelves_of(ControlChangeGraph*, ModelState& song) {
    return Shelves<ControlChangeGraph, ListInEach<Instrument, ControlChangeGraph>>(
        {song.instruments, &Instrument::control_change_graphs});
}

/// A tempo, time-signature or pitch-guide change: the clipboard's list, then that of each page.
template <class Change>
auto page_change_shelves(ModelList<Change>& clipboard, ModelList<Change> Page::*member, ModelState& song) {
    return Shelves<Change, OneList<Change>, ListInEach<Page, Change>>({clipboard},
                                                                      {song.pages, member, sorted});
}

auto shelves_of(TempoChange*, ModelState& song) {
    return page_change_shelves(song.selection_copy.tempo_changes, &Page::tempo_changes, song);
}

auto shelves_of(TimeSignatureChange*, ModelState& song) {
    return page_change_shelves(song.selection_copy.time_signature_changes, &Page::time_signature_changes,
                               song);
}

auto shelves_of(PitchGuideChange*, ModelState& song) {
    return page_change_shelves(song.selection_copy.pitch_guide_changes, &Page::pitch_guide_changes, song);
}

/// Every other kind of record has one table to itself.
template <class Record>
auto shelves_of(Record*, ModelState& song) {
    const std::tuple tables{&song.instruments,
                            &song.pages,
                            &song.page_arrangement,
                            &song.stage_groups,
                            &song.selection_copy.notes_of_instruments,
                            &song.selection_copy.changes_of_graphs};
    return Shelves<Record, OneList<Record>>({*std::get<ModelList<Record>*>(tables)});
}

/// Where this thread's last lookup of a kind of record found it.
struct LastHit {
    size_t list = 0;
    bool moved_to_earlier = false; ///< Its list comes before that of the hit before it.
};

// Ids are unique, so the order of the search does not change its result, only its cost. It starts with the
// list of this thread's last hit and then takes the lists on either side of it, nearest first, as a bulk edit
// or its undo moves on to the next list or the one before: of two at one distance, first the one on the side
// that the last move between lists went to.
template <class Record>
Location<Record> locate(EntityId id) {
    thread_local LastHit thread_last_hit;
    // Its address is taken once, as each use of a thread's own variable may cost a call.
    LastHit& last_hit = thread_last_hit;
    const auto shelves = shelves_of(static_cast<Record*>(nullptr), model_state());
    const size_t count = shelves.size();
    const size_t start = std::min(last_hit.list, count > 0 ? count - 1 : 0);
    Location<Record> location;
    const auto holds_record = [&](size_t number) {
        if (number >= count) {
            return false;
        }
        location = shelves[number];
        if (!location.list || (location.index = index_of_id(*location.list, id)) == location.list->size()) {
            return false;
        }
        if (number != start) {
            last_hit.moved_to_earlier = number < start;
        }
        last_hit.list = number;
        return true;
    };

    // The start, then at each distance from it the list on the side of the last move and then the other.
    for (size_t step = 0; step + 1 < 2 * count; ++step) {
        const size_t distance = (step + 1) / 2;
        const bool is_earlier = (step % 2 == 1) == last_hit.moved_to_earlier;
        const size_t earlier = distance <= start ? start - distance : count; // Else none.
        if (holds_record(is_earlier ? earlier : start + distance)) {
            return location;
        }
    }
    return {};
}

template <class Record>
Record* reporting_miss(Record* found, const char* name) {
    if (!found) {
        report_error(std::string("Can't find ") + name);
    }
    return found;
}

/// The pairs of keys whose row has been reported missing since the song was last replaced. A row that a
/// script left out is looked for again in every frame and at every start of playback, on either thread.
struct ReportedRows {
    std::mutex mutex;
    std::set<std::tuple<std::string_view, EntityId, EntityId>> keys;
};

ReportedRows& reported_rows() {
    static ReportedRows reported;
    return reported;
}

/// Reports a missing row once for its keys, with the records they name.
template <class Row>
Row* reporting_row_miss(Row* found, const char* name, const char* owner, EntityId owner_id, EntityId page_id,
                        const char* maker) {
    if (found) {
        return found;
    }
    ReportedRows& reported = reported_rows();
    const std::scoped_lock lock(reported.mutex);
    if (reported.keys.emplace(name, owner_id, page_id).second) {
        report_error(std::string("Can't find ") + name + " of " + owner + " " + std::to_string(owner_id) +
                     " on Page " + std::to_string(page_id) + " (" + maker + " makes it)");
    }
    return nullptr;
}

} // namespace

void forget_reported_rows() {
    ReportedRows& reported = reported_rows();
    const std::scoped_lock lock(reported.mutex);
    reported.keys.clear();
}

template <class Record>
constexpr const char* record_name = nullptr;

template <class Record>
Location<Record> find_with_list(EntityId id) {
    const Location<Record> location = locate<Record>(id);
    reporting_miss(location.record(), record_name<Record>);
    return location;
}

template <class Record>
Record* try_find(EntityId id) {
    return locate<Record>(id).record();
}

template <class Record>
Record* find(EntityId id) {
    return find_with_list<Record>(id).record();
}

#define FINDABLE(Record)                                                                                     \
    template <>                                                                                              \
    constexpr const char* record_name<Record> = #Record;                                                     \
    template Location<Record> find_with_list(EntityId);                                                      \
    template Record* try_find(EntityId);                                                                     \
    template Record* find(EntityId);

FINDABLE(Note)
FINDABLE(ControlChange)
FINDABLE(ControlChangeGraph)
FINDABLE(TempoChange)
FINDABLE(TimeSignatureChange)
FINDABLE(PitchGuideChange)
FINDABLE(Instrument)
FINDABLE(Page)
FINDABLE(PageArrangeEntry)
FINDABLE(StageGroup)
FINDABLE(NotesOfInstrument)
FINDABLE(ChangesOfGraph)

InstrumentContents* try_find_instrument_contents(EntityId instrument_id, EntityId page_id) {
    return model_state().instrument_contents.find({instrument_id, page_id});
}

InstrumentContents* find_instrument_contents(EntityId instrument_id, EntityId page_id) {
    return reporting_row_miss(try_find_instrument_contents(instrument_id, page_id), "InstrumentContents",
                              "Instrument", instrument_id, page_id, "instrument_contents_create");
}

ControlChangeGraphContents* try_find_control_change_graph_contents(EntityId control_change_graph_id,
                                                                   EntityId page_id) {
    return model_state().control_change_graph_contents.find({control_change_graph_id, page_id});
}

ControlChangeGraphContents* find_control_change_graph_contents(EntityId control_change_graph_id,
                                                               EntityId page_id) {
    return reporting_row_miss(try_find_control_change_graph_contents(control_change_graph_id, page_id),
                              "ControlChangeGraphContents", "ControlChangeGraph", control_change_graph_id,
                              page_id, "control_change_graph_contents_create");
}

} // namespace wh
