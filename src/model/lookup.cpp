#include "model/lookup.hpp"

#include "model/hooks.hpp"
#include "model/rows.hpp"

namespace wh {
namespace {

/// The lists in which one kind of record can stand, numbered from 0.
template <class Record>
class Shelves {
public:
    explicit Shelves(size_t wanted) : remaining_(wanted) {}

    void add(ModelList<Record>& list, bool is_sorted = false) {
        if (remaining_-- == 0) {
            found_ = {&list, 0, is_sorted};
        }
    }

    template <class Owner>
    void add_each(ModelList<Owner>& owners, ModelList<Record> Owner::*member, bool is_sorted = false) {
        if (remaining_ < owners.size()) {
            found_ = {&(owners[remaining_].*member), 0, is_sorted};
        }
        remaining_ -= owners.size();
    }

    Location<Record> found() const { return found_; }

private:
    size_t remaining_; // Wraps round once the wanted list is passed, and so matches no later one.
    Location<Record> found_;
};

constexpr bool sorted = true;

void list_shelves(Shelves<Note>& shelves, ModelState& song) {
    shelves.add_each(song.selection_copy.notes_of_instruments, &NotesOfInstrument::notes);
    shelves.add_each(song.instrument_contents, &InstrumentContents::notes, sorted);
    shelves.add_each(song.instrument_contents, &InstrumentContents::recording_notes);
}

void list_shelves(Shelves<ControlChange>& shelves, ModelState& song) {
    shelves.add_each(song.selection_copy.changes_of_graphs, &ChangesOfGraph::changes);
    shelves.add_each(song.control_change_graph_contents, &ControlChangeGraphContents::changes, sorted);
}

void list_shelves(Shelves<ControlChangeGraph>& shelves, ModelState& song) {
    shelves.add_each(song.instruments, &Instrument::control_change_graphs);
}

void list_shelves(Shelves<TempoChange>& shelves, ModelState& song) {
    shelves.add(song.selection_copy.tempo_changes);
    shelves.add_each(song.pages, &Page::tempo_changes, sorted);
}

void list_shelves(Shelves<TimeSignatureChange>& shelves, ModelState& song) {
    shelves.add(song.selection_copy.time_signature_changes);
    shelves.add_each(song.pages, &Page::time_signature_changes, sorted);
}

void list_shelves(Shelves<PitchGuideChange>& shelves, ModelState& song) {
    shelves.add(song.selection_copy.pitch_guide_changes);
    shelves.add_each(song.pages, &Page::pitch_guide_changes, sorted);
}

/// Every other kind of record has one table to itself.
template <class Record>
void list_shelves(Shelves<Record>& shelves, ModelState& song) {
    const std::tuple tables{&song.instruments,
                            &song.pages,
                            &song.page_arrangement,
                            &song.stage_groups,
                            &song.selection_copy.notes_of_instruments,
                            &song.selection_copy.changes_of_graphs};
    shelves.add(*std::get<ModelList<Record>*>(tables));
}

/// The list with that number; none beyond the last.
template <class Record>
Location<Record> shelf(size_t number) {
    Shelves<Record> shelves(number);
    list_shelves(shelves, model_state());
    return shelves.found();
}

// Ids are unique, so the order of the search does not change its result. It starts in the list of this
// thread's last hit and spreads to the lists on either side, as a bulk edit or its undo moves on to the next
// row.
template <class Record>
Location<Record> locate(EntityId id) {
    thread_local size_t last_shelf = 0;
    Location<Record> location;
    const auto holds_record = [&](size_t number) {
        location = shelf<Record>(number);
        if (!location.list || (location.index = index_of_id(*location.list, id)) == location.list->size()) {
            return false;
        }
        last_shelf = number;
        return true;
    };

    bool more_above = true;
    for (size_t up = last_shelf, down = last_shelf; more_above || down > 0; ++up) {
        if (holds_record(up)) {
            return location;
        }
        more_above = location.list != nullptr;
        if (down > 0 && holds_record(--down)) {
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

template <class Row>
Row* try_find_row(ModelList<Row>& table, RecordKey key) {
    const size_t index = index_of_key(table, key);
    return index < table.size() ? &table[index] : nullptr;
}

} // namespace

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

template <class Row>
RowIndex<Row>& contents_index() {
    static RowIndex<Row> index;
    return index;
}

template RowIndex<InstrumentContents>& contents_index();
template RowIndex<ControlChangeGraphContents>& contents_index();

void reindex_contents_rows() {
    contents_index<InstrumentContents>().rebuild(model_state().instrument_contents);
    contents_index<ControlChangeGraphContents>().rebuild(model_state().control_change_graph_contents);
}

InstrumentContents* try_find_instrument_contents(EntityId instrument_id, EntityId page_id) {
    return try_find_row(model_state().instrument_contents, {instrument_id, page_id});
}

InstrumentContents* find_instrument_contents(EntityId instrument_id, EntityId page_id) {
    return reporting_miss(try_find_instrument_contents(instrument_id, page_id), "InstrumentContents");
}

ControlChangeGraphContents* try_find_control_change_graph_contents(EntityId control_change_graph_id,
                                                                   EntityId page_id) {
    return try_find_row(model_state().control_change_graph_contents, {control_change_graph_id, page_id});
}

ControlChangeGraphContents* find_control_change_graph_contents(EntityId control_change_graph_id,
                                                               EntityId page_id) {
    return reporting_miss(try_find_control_change_graph_contents(control_change_graph_id, page_id),
                          "ControlChangeGraphContents");
}

} // namespace wh
