// The rows of fields.def as types, for the templates that apply edits and implement the accessors.
// Private to the model.
#pragma once

#include "model/edit_record.hpp"
#include "model/lookup.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace wh {

enum class WritePath { Undoable, Applied, Direct };

namespace rows {

using Synth = SynthState;
using Song = ModelState;

#define WH_ROW(stem, OwnerName, field, FieldType, Operations, Path, first_tag, unsaved, about)               \
    struct stem {                                                                                            \
        using Owner = OwnerName;                                                                             \
        using Type = FieldType;                                                                              \
        static constexpr auto member = &Owner::field;                                                        \
        static constexpr std::string_view owner_name = #OwnerName;                                           \
        static constexpr std::string_view name = #field;                                                     \
        static constexpr WritePath path = WritePath::Path;                                                   \
        static constexpr EditTag tag = EditTag{first_tag};                                                   \
        static constexpr const char* description = about;                                                    \
    };
#include "model/fields.def"

} // namespace rows

/// A list's tags follow each other in this order, from the one in its row.
enum ListTagOffset { insert_offset, remove_offset, move_offset };

constexpr EditTag operator+(EditTag tag, ListTagOffset offset) {
    return static_cast<EditTag>(static_cast<int32_t>(tag) + static_cast<int32_t>(offset));
}

template <class T>
concept HasId = requires(T record) {
    record.id;
};

template <class T>
concept IsContentsRow = requires(T record) {
    record.page_id;
};

template <class T>
concept IsRecord = HasId<T> || IsContentsRow<T>;

template <class T>
concept HasSongPos = requires(T event) {
    event.song_pos;
};

/// Whether edits keep the row's list in order of `song_pos`.
template <class Row>
constexpr bool is_sorted_list = HasSongPos<typename Row::Type> && (Row::path != WritePath::Direct);

/// What an `ElementChange` of a list of records points to. Empty while the record is in the song, and then no
/// bigger than a pointer. A record that its list holds by pointer keeps its box while it is out of the song.
/// A value of a list of values is carried in place.
template <class T>
using Parcel = std::conditional_t<held_by_pointer<T>, Box<T>,
                                  std::conditional_t<IsRecord<T>, std::unique_ptr<T>, std::optional<T>>>;

template <class T>
Parcel<T> parcel_holding(T element) {
    if constexpr (held_by_pointer<T>) {
        return Box<T>(std::move(element));
    } else if constexpr (IsRecord<T>) {
        return std::make_unique<T>(std::move(element));
    } else {
        return element;
    }
}

/// Moves the element out of the parcel, which is left empty, into the list at `index`.
template <class List, class T = typename List::value_type>
T& unpack_into(List& list, size_t index, Parcel<T>& parcel) {
    if constexpr (held_by_pointer<T>) {
        return list.insert(index, std::move(parcel));
    } else {
        T& element = list.insert(index, std::move(*parcel));
        parcel.reset();
        return element;
    }
}

/// Takes the element at `index` out of the list.
template <class List, class T = typename List::value_type>
Parcel<T> pack_from(List& list, size_t index) {
    if constexpr (held_by_pointer<T>) {
        return list.remove_box_at(index);
    } else {
        return parcel_holding(list.remove_at(index));
    }
}

template <class T>
RecordKey key_of(const T& element) {
    if constexpr (HasId<T>) {
        return {element.id};
    } else if constexpr (std::is_same_v<T, InstrumentContents>) {
        return {element.instrument_id, element.page_id};
    } else if constexpr (std::is_same_v<T, ControlChangeGraphContents>) {
        return {element.control_change_graph_id, element.page_id};
    } else {
        return {static_cast<EntityId>(element)};
    }
}

/// The index of the element with that key, or `list.size()`. Of two with one key the first counts.
template <class T>
size_t index_of_key(const ModelList<T>& list, RecordKey key) {
    if constexpr (HasId<T>) {
        return index_of_id(list, key.id);
    } else {
        return list.find_first([key](const T& element) { return key_of(element) == key; });
    }
}

template <class Row, EntityId Row::*owner>
size_t index_of_key(const ContentsTable<Row, owner>& table, RecordKey key) {
    return table.index_of(key);
}

/// The record, contents row or block with that key, or null.
template <class Owner>
Owner* try_find_owner(RecordKey key) {
    ModelState& song = model_state();
    if constexpr (HasId<Owner>) {
        return try_find<Owner>(key.id);
    } else if constexpr (std::is_same_v<Owner, InstrumentContents>) {
        return try_find_instrument_contents(key.id, key.page_id);
    } else if constexpr (std::is_same_v<Owner, ControlChangeGraphContents>) {
        return try_find_control_change_graph_contents(key.id, key.page_id);
    } else {
        const std::tuple blocks{&song,       &song.player,           &song.grid,    &song.selection_copy,
                                &song.synth, &song.synth.delay_unit, &song.pan_zoom};
        return std::get<Owner*>(blocks);
    }
}

/// As `try_find_owner`, and a miss is reported.
template <class Owner>
Owner* find_owner(RecordKey key) {
    if constexpr (HasId<Owner>) {
        return find<Owner>(key.id);
    } else if constexpr (std::is_same_v<Owner, InstrumentContents>) {
        return find_instrument_contents(key.id, key.page_id);
    } else if constexpr (std::is_same_v<Owner, ControlChangeGraphContents>) {
        return find_control_change_graph_contents(key.id, key.page_id);
    } else {
        return try_find_owner<Owner>(key);
    }
}

/// Where a record stands.
template <class Record>
struct Location {
    ModelList<Record>* list = nullptr; ///< Null when there is no such record.
    size_t index = 0;
    bool is_sorted = false; ///< False for the lists whose order by `song_pos` cannot be relied on.

    Record* record() const { return list ? &(*list)[index] : nullptr; }
};

/// As `find`, with the list that holds the record.
template <class Record>
Location<Record> find_with_list(EntityId id);

} // namespace wh
