// An object's life, and its methods and properties by name.

#include "core/access.hpp"
#include "core/class_record.hpp"
#include "core/object_state.hpp"

#include <godot_cpp/classes/resource.hpp>

using namespace godot;
using host::ClassMembers;
using internal::Access;

namespace {

// Every live Object by its id. The mutex guards the table, the id counter and the writing of each
// object's record.
struct Instances {
    std::mutex mutex;
    uint64_t last_id = 0;
    /// Stored inverted, so that the leak sanitizer does not take this table for an owner.
    std::unordered_map<uint64_t, uintptr_t> addresses;

    // Flipping all bits leaves nothing that looks like a pointer; flipping them again in reveal
    // restores the address.
    static uintptr_t hide(Object* object) { return ~reinterpret_cast<uintptr_t>(object); }
    static Object* reveal(uintptr_t address) { return reinterpret_cast<Object*>(~address); }
};

/// Never destroyed: static variables may hold objects.
Instances& instances() {
    static Instances& instance = *new Instances;
    return instance;
}

// How many memnews are under way on this thread. It is a count and not a flag, because a
// constructor may itself use memnew.
thread_local int open_memnews = 0;

// An index of 0 or more marks a property that shares its accessors with others, and goes in front:
// setting 0.5 at index 2 calls the setter with (2, 0.5). An error from the call is dropped.
Variant call_accessor(const Object& object, const MethodBind& method, int index,
                      std::vector<Variant> arguments) {
    if (index >= 0) {
        arguments.insert(arguments.begin(), index);
    }
    return host::invoke(method.invoker, const_cast<Object*>(&object), arguments).value;
}

} // namespace

namespace host {

// Matches the exact class, so objects of derived classes are not counted.
int64_t count_instances(const StringName& class_name) {
    const ClassRecord* record = find_class(class_name);
    const std::scoped_lock lock(instances().mutex);
    return std::ranges::count_if(instances().addresses, [record](const auto& entry) {
        return Access::state(*Instances::reveal(entry.second)).record == record;
    });
}

void mark_queued_for_deletion(Object& object) {
    Access::state(object).is_queued_for_deletion = true;
}

bool overrides(const Object& object, const StringName& method) {
    return class_of(object).find(&ClassMembers::overrides, method) != nullptr;
}

bool has_property(const Object& object, const StringName& property) {
    return class_of(object).find(&ClassMembers::accessors, property) != nullptr;
}

// An empty error means success. Otherwise the class and method are put in front, as in
// "'Resource::foo': Method not found."
CallResult try_call(Object& object, const StringName& method, std::span<const Variant> arguments) {
    const ClassRecord& record = class_of(object);
    const MethodBind* bound = record.find(&ClassMembers::methods, method);
    CallResult result = bound ? invoke(bound->invoker, &object, arguments, bound->defaults)
                              : CallResult{{}, "Method not found."};
    if (!result.error.is_empty()) {
        result.error = vformat("'%s::%s': %s", record.name, method, result.error);
    }
    return result;
}

RID make_rid(int64_t id) {
    RID rid;
    Access::id(rid) = id;
    return rid;
}

} // namespace host

namespace godot {
namespace internal {

void begin_new() {
    ++open_memnews;
}

// Finishes what begin_new started, once the constructors have run. The count goes down for a null
// object too, or later objects made without memnew would go unnoticed.
void end_new(Object* object) {
    --open_memnews;
    if (!object) {
        return;
    }
    const ClassRecord& record = host::class_of(*object);
    if (!record.is_registered) {
        ERR_PRINT(vformat("An object of class '%s' was made before the class was registered.", record.name));
    }
    {
        // count_instances reads the records of all objects under this lock, so the record is
        // written under it. The lock ends before the notification, whose handlers may look up or
        // create objects and would otherwise wait on it forever.
        const std::scoped_lock lock(instances().mutex);
        Access::state(*object).record = &record;
    }
    object->notification(Object::NOTIFICATION_POSTINITIALIZE);
}

void delete_object(Object* object) {
    if (!object) {
        CRASH_NOW_MSG("memdelete of a null pointer.");
    }
    // A reference taken and dropped on the way out must not free the object a second time.
    if (auto* counted = Object::cast_to<RefCounted>(object)) {
        // With the extra count, a Ref that a handler takes and drops can't bring the count to
        // zero.
        counted->reference();
    }
    // Sent before the delete, while the derived parts of the object still exist.
    object->notification(Object::NOTIFICATION_PREDELETE, true);
    delete object;
}

} // namespace internal

// An unknown id, or that of a destroyed object, gives null. The lock covers the lookup only, so
// the caller must see to it that the object stays alive while in use.
Object* ObjectDB::get_instance(uint64_t id) {
    const std::scoped_lock lock(instances().mutex);
    const auto found = instances().addresses.find(id);
    return found == instances().addresses.end() ? nullptr : Instances::reveal(found->second);
}

Object::Object() : object_state_(new internal::ObjectState) {
    if (open_memnews == 0) {
        ERR_PRINT("An Object was made without memnew.");
    }
    const std::scoped_lock lock(instances().mutex);
    // Ids start at 1 and are not reused, so an old id can't come to mean a newer object.
    object_state_->id = ++instances().last_id;
    instances().addresses.emplace(object_state_->id, Instances::hide(this));
}

Object::~Object() {
    {
        // The entry goes before the state is deleted, because count_instances reads the state of
        // every object in the table.
        const std::scoped_lock lock(instances().mutex);
        instances().addresses.erase(object_state_->id);
    }
    delete object_state_;
}

internal::ClassRecord& Object::_class_record() {
    // Looked up on the first call only; the reference is kept for the rest of the run, so the
    // record must stay where it is.
    static internal::ClassRecord& record = internal::class_record(_class_name);
    return record;
}

// Calls by name go through the record and not the C++ members, so a method has to be bound here
// for has_method and try_call to find it.
void Object::_register_engine_class() {
    internal::register_class(
        _class_record(), nullptr, internal::factory_of<Object>(),
        [] {
            ClassDB::bind_method(D_METHOD("get_class"), &Object::get_class);
            ClassDB::bind_method(D_METHOD("get", "property"), &Object::get);
            ClassDB::bind_method(D_METHOD("set", "property", "value"), &Object::set);
            ClassDB::bind_method(D_METHOD("has_method", "method"), &Object::has_method);
            ClassDB::bind_method(D_METHOD("has_signal", "signal"), &Object::has_signal);
        },
        true);
}

const StringName& Object::get_class_static() {
    return _class_record().name;
}

String Object::get_class() const {
    return _instance_record().name;
}

uint64_t Object::get_instance_id() const {
    return object_state_->id;
}

String Object::to_string() {
    return vformat("<%s#%d>", get_class(), get_instance_id());
}

bool Object::is_queued_for_deletion() const {
    return object_state_->is_queued_for_deletion;
}

void Object::notification(int32_t what, bool reversed) {
    _notify(what, reversed);
}

// An unknown property, or one without a setter, is passed over without an error.
void Object::set(const StringName& property, const Variant& value) {
    const host::PropertyAccessors* accessors = host::class_of(*this).find(&ClassMembers::accessors, property);
    if (accessors && accessors->setter) {
        call_accessor(*this, *accessors->setter, accessors->index, {value});
    }
}

// Properties come before constants of the same name, and a name that is neither gives a null
// Variant. A property must have a getter, as it is called without a check.
Variant Object::get(const StringName& property) const {
    const host::ClassRecord& record = host::class_of(*this);
    if (const host::PropertyAccessors* accessors = record.find(&ClassMembers::accessors, property)) {
        return call_accessor(*this, *accessors->getter, accessors->index, {});
    }
    const host::Constant* constant = record.find(&ClassMembers::constants, property);
    return constant ? Variant(constant->value) : Variant();
}

bool Object::property_can_revert(const StringName& property) const {
    // A null destination asks only whether there is a value to revert to.
    return _revert(property, nullptr);
}

Variant Object::property_get_revert(const StringName& property) const {
    Variant value;
    // Whatever _revert may have written is ignored when it answers false.
    return _revert(property, &value) ? value : Variant();
}

bool Object::has_method(const StringName& method) const {
    return host::class_of(*this).find(&ClassMembers::methods, method) != nullptr;
}

bool RefCounted::reference() {
    // Relaxed order is enough, since taking another reference publishes no data to other threads.
    reference_count_.fetch_add(1, std::memory_order_relaxed);
    return true;
}

bool RefCounted::unreference() {
    // fetch_sub gives the count from before: dropping from 2 returns false, and dropping from 1
    // returns true, which tells the caller to free the object. The stronger order lets that last
    // owner see what the others wrote.
    return reference_count_.fetch_sub(1, std::memory_order_acq_rel) == 1;
}

int32_t RefCounted::get_reference_count() const {
    return reference_count_;
}

// The accessors are bound before the properties, which refer to them by name.
void Resource::_bind_methods() {
    ClassDB::bind_method(D_METHOD("set_path", "path"), &Resource::set_path);
    ClassDB::bind_method(D_METHOD("get_path"), &Resource::get_path);
    ClassDB::bind_method(D_METHOD("set_name", "name"), &Resource::set_name);
    ClassDB::bind_method(D_METHOD("get_name"), &Resource::get_name);
    ADD_PROPERTY(PropertyInfo(Variant::STRING, "resource_path"), "set_path", "get_path");
    ADD_PROPERTY(PropertyInfo(Variant::STRING, "resource_name"), "set_name", "get_name");
    ADD_SIGNAL(MethodInfo("changed"));
}

void Resource::emit_changed() {
    // The name must match the signal added in _bind_methods.
    emit_signal("changed");
}

} // namespace godot
