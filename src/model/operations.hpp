// What each accessor does, once for all rows of fields.def. Private to the model.
//
// Announcing an edit runs listeners, which may change the song. So nothing here uses a pointer into the song
// after it has made an edit.
#pragma once

#include "model/edit_log.hpp"
#include "model/history.hpp"
#include "model/limits.hpp"
#include "model/rows.hpp"

namespace wh {

/// Reports a failed accessor in one line, which opens with the accessor's name as scripts call it where that
/// is known: "Note_pitch_get: cannot find Note (trying to get pitch)".
struct Attempt {
    std::string_view owner;
    std::string_view accessor;
    std::string_view operation;
    std::string_view field;

    void report_not_ready() const;
    void report_missing_owner() const;
    void report_missing_element() const;
    void report_bad_index(uint64_t index) const;
    /// `why` says what is wrong with the value: "300 is outside 0 to 127".
    void report_refused(const std::string& why) const;
};

/// One row's member in the owner with a given key.
template <class Row>
class Member {
public:
    explicit Member(RecordKey owner, std::string_view accessor = {}) : owner_(owner), accessor_(accessor) {}

protected:
    static constexpr bool is_direct = Row::path == WritePath::Direct;

    Attempt attempt(std::string_view operation) const {
        return {Row::owner_name, accessor_, operation, Row::name};
    }

    /// Null, and reported, if there is no such owner.
    auto* find_member(std::string_view operation) const {
        const bool is_ready = model_is_ready();
        auto* owner = is_ready ? try_find_owner<typename Row::Owner>(owner_) : nullptr;
        if (!is_ready) {
            attempt(operation).report_not_ready();
        } else if (!owner) {
            attempt(operation).report_missing_owner();
        }
        return owner ? &(owner->*Row::member) : nullptr;
    }

    /// Sends an edit down the row's write path.
    template <class Payload>
    void perform(EditTag tag, Payload payload, WritePath path = Row::path) const {
        const EditRecord edit{tag, owner_, std::move(payload)};
        if (path == WritePath::Undoable) {
            apply_and_record_edit(edit);
        } else {
            apply_edit(edit);
        }
    }

    RecordKey owner_;
    std::string_view accessor_;
};

template <class Row>
class ValueOperations : public Member<Row> {
    using Member<Row>::Member, Member<Row>::find_member, Member<Row>::perform, Member<Row>::owner_;
    using Owner = typename Row::Owner;
    using T = typename Row::Type;

public:
    T get() const {
        const auto* field = find_member("get");
        return field ? T(*field) : T{};
    }

    void set(const T& value, WritePath path = Row::path) const {
        auto* field = find_member("set");
        if (!field || !admits(value, "set")) {
            return;
        }
        if constexpr (Member<Row>::is_direct) {
            *field = value;
        } else if (T old_value = *field; old_value != value) {
            perform(Row::tag, FieldChange{std::move(old_value), value}, path);
        }
    }

    void record() const {
        if (find_member("record")) {
            keep_start_value(Row::tag, owner_, read, StartValue::Always);
        }
    }

    void set_needs_commit(T value) const {
        const auto* field = find_member("set_needs_commit");
        if (field && field->get() != value && admits(value, "set_needs_commit")) {
            keep_start_value(Row::tag, owner_, read, StartValue::UnlessKept);
            perform(Row::tag, FieldChange{field->get(), value}, WritePath::Applied);
        }
    }

private:
    /// False, and reported, if the song may not hold the value: a song file would not keep it.
    bool admits(const T& value, std::string_view operation) const {
        const std::string why = limits::refusal(limits::of<Row::member>, value);
        if (!why.empty()) {
            this->attempt(operation).report_refused(why);
        }
        return why.empty();
    }

    static std::optional<FieldValue> read(RecordKey key) {
        const Owner* owner = nullptr;
        if constexpr (HasId<Owner>) {
            owner = try_find<Owner>(key.id);
        } else {
            owner = find_owner<Owner>(key);
        }
        return owner ? std::optional<FieldValue>((owner->*Row::member).get()) : std::nullopt;
    }
};

/// An element is named by its id, by the two keys of a contents row, or in a list of values by the value.
template <class Row>
class ListOperations : public Member<Row> {
    using Member<Row>::Member, Member<Row>::attempt, Member<Row>::find_member, Member<Row>::perform;
    using Member<Row>::owner_;
    using Member<Row>::is_direct;
    using T = typename Row::Type;
    using List = std::remove_cvref_t<decltype(std::declval<typename Row::Owner&>().*Row::member)>;

    /// What `at` and the `create` operations return.
    using Handle = std::conditional_t<IsRecord<T>, EntityId, T>;

public:
    uint64_t count() const {
        const List* list = find_member("count");
        return list ? list->size() : 0;
    }

    Handle at(uint64_t index) const {
        const List* list = find_with_indexes(IsRecord<T> ? "at" : "at_value", {index});
        return list ? static_cast<Handle>(key_of((*list)[index]).id) : 0;
    }

    bool contains(Handle element, EntityId page_id = 0) const {
        const List* list = find_member(IsRecord<T> ? "contains" : "contains_value");
        return list && index_of_key(*list, element_key(element, page_id)) < list->size();
    }

    uint64_t index_of(Handle element, EntityId page_id = 0) const {
        const List* list = find_member(IsRecord<T> ? "index_of" : "index_of_value");
        return list ? index_of_key(*list, element_key(element, page_id)) : 0;
    }

    void append(T element, std::string_view operation = "append") const {
        if (List* list = find_member(operation)) {
            put(*list, list->size(), std::move(element));
        }
    }

    void insert(T value, uint64_t index) const {
        if (List* list = find_with_gap("insert", index)) {
            put(*list, index, value);
        }
    }

    /// `keys` are those that the element cannot be without: none, an entry's page, or a row's pair.
    template <class... Keys>
    Handle create(Keys... keys) const {
        List* list = find_member("create");
        return list ? put_new(*list, list->size(), keys...) : 0;
    }

    Handle create_at(uint64_t index) const { return create_in_gap(index); }
    Handle create_at(EntityId page, uint64_t index) const { return create_in_gap(index, page); }
    Handle create_at(EntityId id, EntityId page_id, uint64_t index) const {
        return create_in_gap(index, id, page_id);
    }

    template <class... Fields>
    Handle create_construct(Fields... fields) const {
        List* list = find_member("create_construct");
        return list ? put_new(*list, list->size(), fields...) : 0;
    }

    void destroy(EntityId id, EntityId page_id = 0) const {
        List* list = find_member("destroy");
        if (!list) {
            return;
        }
        if (const size_t index = index_of_key(*list, {id, page_id}); index < list->size()) {
            take(*list, index);
        } else {
            attempt("destroy").report_missing_element();
        }
    }

    void remove_at(uint64_t index) const {
        if (List* list = find_with_indexes("remove_at", {index})) {
            take(*list, index);
        }
    }

    /// Destroys every element for which `matches` is true, from the last to the first. Rows go in one pass.
    void destroy_each(auto matches) const {
        const List* list = find_member("destroy");
        if (!list) {
            return;
        }
        std::vector<EditRecord> edits;
        for (size_t index = list->size(); index-- > 0;) {
            if (matches((*list)[index])) {
                ElementChange change{key_of((*list)[index]), index, std::make_shared<Parcel<T>>()};
                edits.push_back({Row::tag + remove_offset, owner_, std::move(change)});
            }
        }
        apply_and_record_edits(edits);
    }

    void destroy_all() const { take_all("destroy_all"); }
    void remove_all() const { take_all("remove_all"); }

    void move(uint64_t src_index, uint64_t dst_index) const {
        List* list = find_with_indexes("move", {src_index, dst_index});
        if (!list) {
            return;
        }
        if constexpr (is_direct) {
            const WriteLock lock;
            list->move(src_index, dst_index);
        } else {
            perform(Row::tag + move_offset, ElementMove{src_index, dst_index});
        }
    }

private:
    static RecordKey element_key(Handle element, EntityId page_id) {
        return {static_cast<EntityId>(element), page_id};
    }

    /// The list, if each of `indexes` is that of an element or of one of `spare` places after the last.
    List* find_with_indexes(std::string_view operation, std::initializer_list<uint64_t> indexes,
                            size_t spare = 0) const {
        List* list = find_member(operation);
        if (list && std::max(indexes) >= list->size() + spare) {
            attempt(operation).report_bad_index(std::max(indexes));
            return nullptr;
        }
        return list;
    }

    List* find_with_gap(std::string_view operation, uint64_t index) const {
        return find_with_indexes(operation, {index}, 1);
    }

    template <class... Keys>
    Handle create_in_gap(uint64_t index, Keys... keys) const {
        List* list = find_with_gap("create_at", index);
        return list ? put_new(*list, index, keys...) : 0;
    }

    template <class... Fields>
    Handle put_new(List& list, size_t index, Fields... fields) const {
        if constexpr (HasId<T>) {
            const EntityId id = new_entity_id();
            put(list, index, T{id, fields...});
            return id;
        } else {
            put(list, index, T{fields...});
            return 0;
        }
    }

    void put(List& list, size_t index, T element) const {
        if constexpr (is_direct) {
            const WriteLock lock;
            list.insert(index, std::move(element));
        } else {
            ElementChange change{key_of(element), index};
            if constexpr (IsRecord<T>) {
                change.parcel = std::make_shared<Parcel<T>>(parcel_holding(std::move(element)));
            }
            perform(Row::tag + insert_offset, std::move(change));
        }
    }

    void take(List& list, size_t index) const {
        if constexpr (is_direct) {
            const WriteLock lock;
            list.remove_at(index);
        } else {
            ElementChange change{key_of(list[index]), index};
            if constexpr (IsRecord<T>) {
                change.parcel = std::make_shared<Parcel<T>>();
            }
            perform(Row::tag + remove_offset, std::move(change));
        }
    }

    /// Last to first, and no more than there were, in case a listener keeps adding.
    void take_all(std::string_view operation) const {
        List* list = find_member(operation);
        if (!list || list->empty()) {
            return;
        }
        const WriteLock lock;
        for (size_t left = list->size(); left > 0 && list && !list->empty(); --left) {
            take(*list, list->size() - 1);
            list = find_member(operation);
        }
    }
};

template <class Row>
constexpr bool is_list_row = requires(typename Row::Owner& owner) {
    { (owner.*Row::member).size() } -> std::same_as<size_t>;
};

/// The operations of `Row` on the owner with that key (none, an id, or a contents row's pair), for the
/// accessor of that name, which a failure then names.
template <class Row, class... Key>
auto operations_named(std::string_view accessor, Key... key) {
    using Operations = std::conditional_t<is_list_row<Row>, ListOperations<Row>, ValueOperations<Row>>;
    return Operations(RecordKey{key...}, accessor);
}

template <class Row, class... Key>
auto operations(Key... key) {
    return operations_named<Row>({}, key...);
}

} // namespace wh
