#include "files/song_repair.hpp"

#include "editing/editing.hpp"
#include "model/id_hash.hpp"

#include <bit>
#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace wh {
namespace {

using RowKey = std::pair<EntityId, EntityId>;

void for_each_event_list(ModelState& song, auto visit) {
    for (Page& page : song.pages) {
        for_each_change_list(page, visit);
    }
    for (InstrumentContents& row : song.instrument_contents) {
        visit(row.notes);
    }
    for (ControlChangeGraphContents& row : song.control_change_graph_contents) {
        visit(row.changes);
    }
}

/// Visits the elements in order, and keeps those for which `keep` is true.
template <class Element>
void keep_if(ModelList<Element>& list, auto keep) {
    ModelList<Element> kept;
    for (Element& element : list) {
        if (keep(element)) {
            kept.push_back(std::move(element));
        }
    }
    list = std::move(kept);
}

/// What the file's ids of one kind of record have become. Of two records with one id, the first is meant.
class Renaming {
public:
    void add(EntityId stored, EntityId id) { ids_.emplace(stored, id); }

    /// 0 if the file has no such record.
    EntityId operator[](EntityId stored) const {
        const auto found = ids_.find(stored);
        return found == ids_.end() ? 0 : found->second;
    }

private:
    IdHashMap<EntityId> ids_;
};

/// The storable ids met so far. Where they lie close together, as a song's ids mostly do, a bit for each id
/// up to the highest: a million notes are then checked in a block that the cache holds, in whatever order
/// their lists give them, where a node for each id would miss it for each. Where they lie far apart, the ids
/// in an open-addressed block, probed linearly from a keyed hash of each, so that no file can choose which
/// ids meet. Either takes at most eight bytes for each id.
class StoredIds {
public:
    /// For at most `count` ids, none of them above `highest`.
    StoredIds(size_t count, EntityId highest) {
        const size_t entry_count = std::bit_ceil(std::max<size_t>(2 * count, 1));
        const size_t word_count = static_cast<size_t>(highest) / word_bits + 1;
        if (word_count * sizeof(uint64_t) <= entry_count * sizeof(uint32_t)) {
            bits_.resize(word_count);
        } else {
            entries_.resize(entry_count);
        }
    }

    /// False if the id was met before.
    bool insert(EntityId id) {
        if (!bits_.empty()) {
            uint64_t& word = bits_[static_cast<size_t>(id) / word_bits];
            const uint64_t bit = uint64_t{1} << (static_cast<size_t>(id) % word_bits);
            const bool is_new = (word & bit) == 0;
            word |= bit;
            return is_new;
        }
        const auto stored = static_cast<uint32_t>(id);
        const size_t mask = entries_.size() - 1;
        for (size_t slot = static_cast<size_t>(keyed_id_hash(id)) & mask;; slot = (slot + 1) & mask) {
            if (entries_[slot] == stored) {
                return false;
            }
            if (entries_[slot] == free_entry) {
                entries_[slot] = stored;
                return true;
            }
        }
    }

private:
    static constexpr size_t word_bits = 64;
    static constexpr uint32_t free_entry = 0; ///< No storable id is 0.
    static_assert(highest_stored_id <= INT32_MAX);

    std::vector<uint64_t> bits_;    ///< Bit `id % 64` of word `id / 64` is set once the id is met.
    std::vector<uint32_t> entries_; ///< A power of two of them, at most half of them taken.
};

struct Renamings {
    Renaming pages;
    Renaming entries;
    Renaming instruments;
    Renaming lanes;
};

/// Calls `visit(record, renaming)` for every record with an id, first those that others refer to. The
/// renaming is null for the rest.
void for_each_record(ModelState& song, Renamings& renamings, auto visit) {
    const auto visit_all = [&](auto& records, Renaming* renaming = nullptr) {
        for (auto& record : records) {
            visit(record, renaming);
        }
    };
    visit_all(song.pages, &renamings.pages);
    visit_all(song.page_arrangement, &renamings.entries);
    visit_all(song.instruments, &renamings.instruments);
    for (Instrument& instrument : song.instruments) {
        visit_all(instrument.control_change_graphs, &renamings.lanes);
    }
    visit_all(song.stage_groups);
    for_each_event_list(song, visit_all);
}

Renamings make_ids_unique(ModelState& song) {
    Renamings renamings;
    int64_t& counter = edit_context().id_gen;
    if (!is_storable_id(static_cast<EntityId>(counter))) {
        counter = 0;
    }
    size_t record_count = 0;
    EntityId highest = 0;
    for_each_record(song, renamings, [&](const auto& record, Renaming*) {
        ++record_count;
        if (is_storable_id(record.id)) {
            highest = std::max(highest, record.id);
        }
    });
    counter = std::max(counter, static_cast<int64_t>(highest));

    StoredIds taken(record_count, highest);
    for_each_record(song, renamings, [&](auto& record, Renaming* renaming) {
        const EntityId stored = record.id;
        if (!is_storable_id(stored) || !taken.insert(stored)) {
            record.id = new_entity_id();
        }
        if (renaming != nullptr) {
            renaming->add(stored, record.id);
        }
    });
    return renamings;
}

/// Drops the rows that belong to nothing, and moves the events of a repeated row into the first.
template <class Table, class Row = typename Table::value_type, class Event>
void repair_rows(Table& rows, EntityId Row::*owner, ModelList<Event> Row::*events, const Renaming& owners,
                 const Renaming& pages) {
    ModelList<Row> kept;
    std::map<RowKey, size_t> index_of;
    for (Row& row : rows) {
        row.*owner = owners[row.*owner];
        row.page_id = pages[row.page_id];
        if (row.*owner == 0 || row.page_id == 0) {
            continue;
        }
        const auto [first, is_new] = index_of.emplace(RowKey{row.*owner, row.page_id}, kept.size());
        if (is_new) {
            kept.push_back(std::move(row));
            continue;
        }
        for (const Event& event : row.*events) {
            (kept[first->second].*events).push_back(event);
        }
    }
    rows = Table(std::move(kept));
}

template <class Table, class Row = typename Table::value_type>
void add_missing_rows(Table& rows, EntityId Row::*owner, const IdList& owners) {
    std::set<RowKey> present;
    for (const Row& row : rows) {
        present.emplace(row.*owner, row.page_id);
    }
    for (const EntityId owner_id : owners) {
        for (const Page& page : model_state().pages) {
            if (!present.contains({owner_id, page.id})) {
                rows.push_back({owner_id, page.id});
            }
        }
    }
}

void repair_arrangement(ModelState& song, const Renamings& renamings) {
    keep_if(song.page_arrangement, [&](PageArrangeEntry& entry) {
        entry.page = renamings.pages[entry.page];
        return entry.page != 0;
    });

    EntityId entry = renamings.entries[song.viewing_page_entry];
    if (find_in(song.page_arrangement, entry) == nullptr) {
        entry = 0;
    }
    EntityId page = entry == 0 ? renamings.pages[song.viewing_archived_page] : 0;
    if (entry == 0 && page == 0) {
        if (song.page_arrangement.empty()) {
            page = song.pages.front().id;
        } else {
            entry = song.page_arrangement.front().id;
        }
    }
    song.viewing_page_entry = entry;
    song.viewing_archived_page = page;
}

void repair_groups(ModelState& song, const Renaming& instruments) {
    IdHashSet grouped;
    const size_t stored_count = song.stage_groups.size();
    keep_if(song.stage_groups, [&](StageGroup& group) {
        keep_if(group.instruments, [&](EntityId& member) {
            member = instruments[member];
            return member != 0 && grouped.insert(member).second;
        });
        if (group.instruments.empty()) {
            return false;
        }
        const auto editing = std::ranges::find(group.instruments, instruments[group.editing_instrument]);
        group.editing_instrument = editing != group.instruments.end() ? *editing : group.instruments.front();
        group.y_midi_note_end = std::max(group.y_midi_note_begin.get(), group.y_midi_note_end.get());
        return true;
    });
    if (song.stage_groups.size() != stored_count) {
        layout_stage_groups_from(0);
    }
}

/// True if it grouped any.
bool group_stray_instruments(ModelState& song, const IdList& instruments) {
    IdHashSet grouped;
    for (const StageGroup& group : song.stage_groups) {
        grouped.insert(group.instruments.begin(), group.instruments.end());
    }
    bool any = false;
    for (const EntityId instrument : instruments) {
        if (grouped.contains(instrument)) {
            continue;
        }
        if (song.stage_groups.empty()) {
            add_stage_group();
            song.stage_groups.front().editing_instrument = instrument;
        }
        song.stage_groups.front().instruments.push_back(instrument);
        any = true;
    }
    return any;
}

} // namespace

void adopt_new_instruments() {
    ModelState& song = model_state();
    IdList instruments;
    IdList lanes;
    for (const Instrument& instrument : song.instruments) {
        instruments.push_back(instrument.id);
        for (const ControlChangeGraph& lane : instrument.control_change_graphs) {
            lanes.push_back(lane.id);
        }
    }
    add_missing_rows(song.instrument_contents, &InstrumentContents::instrument_id, instruments);
    add_missing_rows(song.control_change_graph_contents, &ControlChangeGraphContents::control_change_graph_id,
                     lanes);
    // With all instruments selectable, the first group grows with its members' lanes.
    if (group_stray_instruments(song, instruments)) {
        layout_stage_groups_from(0);
    }
}

void repair_song() {
    ModelState& song = model_state();
    const Renamings renamings = make_ids_unique(song);
    repair_rows(song.instrument_contents, &InstrumentContents::instrument_id, &InstrumentContents::notes,
                renamings.instruments, renamings.pages);
    repair_rows(song.control_change_graph_contents, &ControlChangeGraphContents::control_change_graph_id,
                &ControlChangeGraphContents::changes, renamings.lanes, renamings.pages);
    for_each_event_list(song, [](auto& events) { sort_by_position(events); });
    repair_arrangement(song, renamings);
    repair_groups(song, renamings.instruments);
    adopt_new_instruments();
}

} // namespace wh
