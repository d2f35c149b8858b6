// Writes an edit into the song: one template for each kind of edit, instantiated for every tag.
#include "model/edit_log.hpp"
#include "model/hooks.hpp"
#include "model/rows.hpp"
#include "model/rw_lock.hpp"

namespace wh {
namespace {

// Each group counted here holds one entry into the writer side, taken by `write_marker` and given
// back either there or in `abandon_short_groups`. The count must match those entries, or readers
// stay shut out.
int open_short_groups = 0;

// Returns false so that a writer can end in `|| reject(edit)`. A missing owner doesn't come this
// way, as `find_owner` has already reported it.
bool reject(const EditRecord& edit) {
    report_error(std::string(edit_tag_info(edit.tag).name) + " does not fit the song");
    return false;
}

// Holds the writer side from the begin marker to the end marker, so the locks taken by the edits
// between them only nest and don't wait for readers again. An end with no group open is passed
// over, as leaving a side that was not entered would upset the gate's counters. The other markers
// change nothing and count as written.
bool write_marker(const EditRecord& edit) {
    if (edit.tag == WH_EDIT_TAG_SHORT_UNDO_GROUP_BEGIN) {
        ++open_short_groups;
        song_writing_begin();
    } else if (edit.tag == WH_EDIT_TAG_SHORT_UNDO_GROUP_END && open_short_groups > 0) {
        --open_short_groups;
        song_writing_end();
    }
    return true;
}

/// The index of the first element but `moving` that lies at or after `song_pos`.
template <class Event>
size_t first_other_at_or_after(const ModelList<Event>& list, int64_t song_pos,
                               const Event* moving = nullptr) {
    // The moving event is told apart by its address, not its position, so others at the same
    // position still count. With `moving` null no element is left out.
    return list.find_first(
        [=](const Event& other) { return &other != moving && other.song_pos >= song_pos; });
}

/// Sets an event's position and puts it before the first other event that is not earlier.
template <class Event>
bool write_song_pos(EntityId id, int64_t song_pos) {
    const Location<Event> found = find_with_list<Event>(id);
    Event* event = found.record();
    if (!event) {
        return false;
    }
    ModelList<Event>& list = *found.list;
    // A sorted list is searched from where the event stands, as most moves are short.
    const size_t successor = found.is_sorted ? first_at_or_after(list, song_pos, found.index)
                                             : first_other_at_or_after(list, song_pos, event);
    // `successor` is counted with the event still in its old place, and taking it out shifts the
    // later ones down by one. With events at 0, 10, 20 and 30, moving the one at 10 to 25 finds
    // successor 3 and so index 2, giving 0, 20, 25, 30. Moving it to 15 finds successor 2 and so
    // index 1, where it already is.
    const size_t index = successor > found.index ? successor - 1 : successor;
    if (index == found.index) {
        event->song_pos = song_pos;
        return true;
    }
    // The new position and the new place are written under one lock, so a reader never meets the
    // event with one but not the other.
    const WriteLock lock;
    event->song_pos = song_pos;
    list.move(found.index, index);
    return true;
}

template <class Row>
bool write_field(const EditRecord& edit) {
    using Owner = typename Row::Owner;
    const auto& value = edit.new_value<typename Row::Type>();
    // A position can't just be assigned, as the event may then have to change its place in the
    // list.
    if constexpr (Row::name == "song_pos") {
        return write_song_pos<Owner>(edit.owner.id, value);
    } else {
        Owner* owner = find_owner<Owner>(edit.owner);
        if (!owner) {
            return false;
        }
        std::optional<WriteLock> lock;
        // Assigning a text can free the characters that a reader is going through, so it waits for
        // the readers to leave. The optional keeps the lock until the function returns.
        if constexpr (std::is_same_v<typename Row::Type, Text>) {
            lock.emplace();
        }
        owner->*Row::member = value;
        return true;
    }
}

template <class Record>
Parcel<Record>& parcel_of(const ElementChange& change) {
    // The pointer is untyped, so `Record` must be the type that `new_parcel` made it for, and it
    // must not be null. Though the edit is const, what it points to is not: that is how writing an
    // edit moves a record in or out of it.
    return *static_cast<Parcel<Record>*>(change.parcel.get());
}

template <class Row, class List, class Record = typename List::value_type>
size_t insertion_index(const List& list, const Record& record, size_t wanted) {
    // Only a list without a kept order uses the index in the edit. In the others `song_pos`
    // decides, and the record goes before those at the same position.
    if constexpr (!is_sorted_list<Row>) {
        return wanted;
    } else if constexpr (std::is_same_v<typename Row::Owner, SelectionCopy>) {
        // Moves and direct writes can leave the clipboard's lists out of order.
        return first_other_at_or_after(list, record.song_pos);
    } else {
        return first_at_or_after(list, record.song_pos);
    }
}

template <class Row, class List, class T = typename List::value_type>
bool insert_element(List& list, const ElementChange& change) {
    Parcel<T> plain;
    // In a list of values the key's id is the value itself, so the edit needs no parcel and can be
    // written again and again.
    if constexpr (!IsRecord<T>) {
        plain = parcel_holding(static_cast<T>(change.key.id));
    }
    Parcel<T>& parcel = IsRecord<T> ? parcel_of<T>(change) : plain;
    // An empty parcel means that this edit has no record to give, for instance because it was
    // already inserted.
    if (!parcel) {
        return false;
    }
    const size_t index = insertion_index<Row>(list, *parcel, change.index);
    if (index > list.size()) {
        return false;
    }
    const WriteLock lock;
    unpack_into(list, index, parcel);
    list.hint(index);
    return true;
}

/// A note-off cannot reach a record that is out of the song, so an undo would bring it back lit for good. Nor
/// can the end of a take: a row that goes leaves the notes being recorded in it behind, or an undo would
/// bring back notes that no commit reaches and no file holds.
template <class Record>
void silence(Record& record) {
    if constexpr (std::is_same_v<Record, Note>) {
        record.playing = false;
    } else if constexpr (std::is_same_v<Record, InstrumentContents>) {
        std::ranges::for_each(record.notes, silence<Note>);
        record.recording_notes.clear();
    } else if constexpr (std::is_same_v<Record, StageGroup>) {
        record.key_down.fill(0);
    }
}

template <class List, class T = typename List::value_type>
bool remove_element(List& list, const ElementChange& change) {
    size_t index = change.index;
    // The index is only a first guess for a record, as a sorted insertion may have put it
    // elsewhere. If another key stands there, the list is searched. For plain values the index
    // alone decides.
    if (IsRecord<T> && (index >= list.size() || key_of(list[index]) != change.key)) {
        list.hint(index);
        index = index_of_key(list, change.key);
    }
    if (index >= list.size()) {
        return false;
    }
    const WriteLock lock;
    Parcel<T> taken = pack_from(list, index);
    // A record moves into the edit's parcel, from which an insertion sharing that parcel can bring
    // it back. A plain value is dropped, as its key is enough to rebuild it.
    if constexpr (IsRecord<T>) {
        silence(*taken);
        parcel_of<T>(change) = std::move(taken);
    }
    return true;
}

template <class List>
bool move_element(List& list, const ElementMove& move) {
    // The destination is the index after the move, so in a list of four the last place is 3, and 4
    // is refused.
    if (move.src_index >= list.size() || move.dst_index >= list.size()) {
        return false;
    }
    const WriteLock lock;
    list.move(move.src_index, move.dst_index);
    return true;
}

template <class Row, EditKind kind>
bool write(const EditRecord& edit) {
    if constexpr (kind == EditKind::Field) {
        return write_field<Row>(edit);
    } else {
        auto* owner = find_owner<typename Row::Owner>(edit.owner);
        if (!owner) {
            return false;
        }
        auto& list = owner->*Row::member;
        if constexpr (kind == EditKind::Insert) {
            return insert_element<Row>(list, std::get<ElementChange>(edit.payload)) || reject(edit);
        } else if constexpr (kind == EditKind::Remove) {
            return remove_element(list, std::get<ElementChange>(edit.payload)) || reject(edit);
        } else {
            return move_element(list, std::get<ElementMove>(edit.payload)) || reject(edit);
        }
    }
}

/// Whether each of the run's indexes is one that the edit before it leaves room for: removals from the last
/// to the first, at rows with their keys; insertions from the first to the last, each within the table.
template <class Table>
bool fits_in_one_pass(const Table& table, std::span<const EditRecord> run, EditKind kind) {
    size_t previous = 0;
    for (size_t at = 0; at < run.size(); ++at) {
        const ElementChange& change = std::get<ElementChange>(run[at].payload);
        const size_t index = change.index;
        // Strict order also refuses an index given twice. Removing 7, 4, 2 leaves each later index
        // valid. Inserting at 2, 3, 6 into five rows passes too, since the limits grow to 5, 6 and
        // 7.
        const bool is_in_order = at == 0 || (kind == EditKind::Remove ? index < previous : index > previous);
        const bool fits = kind == EditKind::Remove
                              ? index < table.size() && table.key_of(table[index]) == change.key
                              : index <= table.size() + at && parcel_of<typename Table::value_type>(change);
        if (!is_in_order || !fits) {
            return false;
        }
        previous = index;
    }
    return true;
}

template <class Row, EditKind kind>
bool write_rows(std::span<const EditRecord> run) {
    using T = typename Row::Type;
    auto& table = model_state().*Row::member;
    // The whole run is checked before anything moves, so a refusal leaves both table and parcels
    // as they were. It is not reported.
    if (!fits_in_one_pass(table, run, kind)) {
        return false;
    }
    std::vector<size_t> indexes;
    indexes.reserve(run.size());
    for (const EditRecord& edit : run) {
        indexes.push_back(std::get<ElementChange>(edit.payload).index);
    }
    const WriteLock lock;
    if constexpr (kind == EditKind::Remove) {
        std::vector<Box<T>> taken = table.remove_boxes_at(indexes);
        for (size_t at = 0; at < run.size(); ++at) {
            silence(*taken[at]);
            // The boxes are matched to the edits by position, so `taken` must come back in the
            // order of `indexes`.
            parcel_of<T>(std::get<ElementChange>(run[at].payload)) = std::move(taken[at]);
        }
    } else {
        std::vector<Box<T>> boxes;
        boxes.reserve(run.size());
        for (const EditRecord& edit : run) {
            boxes.push_back(std::move(parcel_of<T>(std::get<ElementChange>(edit.payload))));
        }
        table.insert_boxes(indexes, std::move(boxes));
    }
    // Relies on a run that is not empty, which `write_rows_at_once` checks.
    table.hint(indexes.back());
    return true;
}

using Writer = bool (*)(const EditRecord&);

// Indexed by tag, but filled by position: the entries of `edit_tags.def` must stand in the order
// of their tag values, without gaps. The same goes for `parcel_makers`.
constexpr Writer writers[edit_tag_count] = {
#define WH_MARKER_TAG(...) write_marker,
#define WH_TAG(name, value, Kind, stem, ...) write<rows::stem, EditKind::Kind>,
#include "model/edit_tags.def"
};

/// An empty parcel for the element of a list of records, or none.
template <class Row, EditKind kind>
std::shared_ptr<void> new_parcel() {
    if constexpr (kind == EditKind::Insert || kind == EditKind::Remove) {
        if constexpr (IsRecord<typename Row::Type>) {
            // `make_shared` remembers the real type, so a record still in the parcel is destroyed
            // properly through the `void` pointer.
            return std::make_shared<Parcel<typename Row::Type>>();
        }
    }
    return nullptr;
}

std::shared_ptr<void> no_parcel() {
    return nullptr;
}

using ParcelMaker = std::shared_ptr<void> (*)();

constexpr ParcelMaker parcel_makers[edit_tag_count] = {
#define WH_MARKER_TAG(...) no_parcel,
#define WH_TAG(name, value, Kind, stem, ...) new_parcel<rows::stem, EditKind::Kind>,
#include "model/edit_tags.def"
};

} // namespace

// Gives up only this edit's share; the parcel lives on while another holds it. Before the
// insertion is written again it needs `give_parcel_to_insertion`.
void drop_parcel_of_insertion(EditRecord& insertion) {
    if (edit_tag_info(insertion.tag).kind == EditKind::Insert) {
        std::get<ElementChange>(insertion.payload).parcel.reset();
    }
}

void give_parcel_to_insertion(EditRecord& insertion) {
    auto* change = std::get_if<ElementChange>(&insertion.payload);
    // A parcel that is already there is kept, with any record in it. A new one is empty, and
    // `insert_element` refuses it until a record is put in.
    if (change && !change->parcel && edit_tag_info(insertion.tag).kind == EditKind::Insert) {
        change->parcel = parcel_makers[insertion.tag]();
    }
}

bool write_edit(const EditRecord& edit) {
    count_edit_written();
    // The range check comes first because the tag indexes the table. A tag outside it writes
    // nothing and still returns true.
    return edit.tag < 0 || edit.tag >= edit_tag_count || writers[edit.tag](edit);
}

// Must list the same tags as the switch in `write_rows_at_once`, which refuses any other.
bool is_row_run_tag(EditTag tag) {
    switch (tag) {
    case rows::instrument_contents::tag + insert_offset:
    case rows::instrument_contents::tag + remove_offset:
    case rows::control_change_graph_contents::tag + insert_offset:
    case rows::control_change_graph_contents::tag + remove_offset:
        return true;
    default:
        return false;
    }
}

bool write_rows_at_once(std::span<const EditRecord> run) {
    if (run.empty() ||
        !std::ranges::all_of(run, [&](const EditRecord& edit) { return edit.tag == run[0].tag; })) {
        return false;
    }
    // Counted once for the run, so the count before the last edit is the one from before its first
    // row.
    count_edit_written();
    switch (run[0].tag) {
    case rows::instrument_contents::tag + insert_offset:
        return write_rows<rows::instrument_contents, EditKind::Insert>(run);
    case rows::instrument_contents::tag + remove_offset:
        return write_rows<rows::instrument_contents, EditKind::Remove>(run);
    case rows::control_change_graph_contents::tag + insert_offset:
        return write_rows<rows::control_change_graph_contents, EditKind::Insert>(run);
    case rows::control_change_graph_contents::tag + remove_offset:
        return write_rows<rows::control_change_graph_contents, EditKind::Remove>(run);
    default:
        return false;
    }
}

void abandon_short_groups() {
    // Must run on the thread that wrote the begin markers, as the writer side's depth is kept per
    // thread.
    for (; open_short_groups > 0; --open_short_groups) {
        song_writing_end();
    }
}

} // namespace wh
