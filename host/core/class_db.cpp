/*
 * Keeps one process-wide table of class records and serves the ClassDB calls that fill and query
 * it. Registration marks a record as declared and then runs the bind step, whose calls look the
 * class up by name and append to its member tables. Once that step has returned, the record is
 * published as registered. A base class has to be declared before its subclasses, and methods have
 * to be bound before the properties that use them.
 */
#include "core/access.hpp"
#include "core/class_record.hpp"
#include "core/singleton.hpp"

#include <map>
#include <mutex>

using namespace godot;
using host::ClassMembers;
using host::ClassRecord;

namespace {

struct Registry {
    /// Recursive, as a bind step runs under it.
    std::recursive_mutex mutex;
    // Map nodes never move and no entry is erased, so a pointer or reference to a record stays
    // usable after the lock is released.
    std::map<String, ClassRecord> records;
};

/// Never destroyed: classes keep references to their records in static variables.
Registry& registry() {
    return *host::lasting_instance<Registry>();
}

// Finds a class from the start of its bind step, not only after it. A record that was merely
// created by class_record, or was unregistered, counts as absent.
ClassRecord* find_declared(const StringName& name) {
    const std::scoped_lock lock(registry().mutex);
    const auto found = registry().records.find(name);
    return found != registry().records.end() && found->second.is_declared ? &found->second : nullptr;
}

ClassRecord* require_class(const StringName& name) {
    ClassRecord* record = find_declared(name);
    ERR_FAIL_NULL_V_MSG(record, nullptr, vformat("Class '%s' doesn't exist.", name));
    return record;
}

// The member pointer chooses the table, so one function serves methods, signals, constants and
// accessors. Returns null after reporting either an unknown class or a name already taken in that
// table.
template <typename Member>
Member* add_member(const StringName& class_name, host::MemberTable<Member> ClassMembers::*table,
                   const Member& member) {
    ClassRecord* record = require_class(class_name);
    Member* added = record ? (record->*table).add(member) : nullptr;
    // An unknown class was already reported by require_class, so only a refused name is reported
    // here.
    ERR_FAIL_COND_V_MSG(record && !added, nullptr,
                        vformat("Class '%s' already has '%s'.", class_name, member.name));
    return added;
}

void add_property_info(const StringName& class_name, const PropertyInfo& info) {
    if (ClassRecord* record = require_class(class_name)) {
        record->properties.push_back(info);
    }
}

const MethodBind* require_accessor(const ClassRecord& record, const StringName& name, int argument_count) {
    // This search also covers the base classes, so a property may use accessors that its class
    // inherits.
    const MethodBind* method = record.find(&ClassMembers::methods, name);
    ERR_FAIL_COND_V_MSG(!method || method->invoker.argument_count != argument_count, nullptr,
                        vformat("A property needs a method '%s::%s' that takes %d argument(s).", record.name,
                                name, argument_count));
    return method;
}

} // namespace

namespace host {

const ClassRecord* find_class(const StringName& name) {
    return find_declared(name);
}

const ClassRecord& class_of(const Object& object) {
    const ClassRecord& record = internal::Access::record(object);
    // The acquire pairs with the release store in register_class: a thread that reads true here
    // also sees all that the bind step wrote, without taking the lock.
    if (!record.is_registered.load(std::memory_order_acquire)) {
        internal::Access::register_engine_base(object);
    }
    return record;
}

std::vector<String> extension_classes() {
    const std::scoped_lock lock(registry().mutex);
    std::vector<String> names;
    for (const auto& [name, record] : registry().records) {
        if (record.is_declared && !record.is_engine_class) {
            names.push_back(name);
        }
    }
    return names;
}

// Empties the record but leaves it in the map with its name and parent, so references to it hold
// and the class can be registered again. Pointers to its methods or other members are invalid
// afterwards.
void unregister_class(const StringName& name) {
    const std::scoped_lock lock(registry().mutex);
    if (ClassRecord* record = require_class(name)) {
        record->is_registered = false;
        record->is_declared = false;
        // The cast limits the assignment to the member tables and the property list. The record as
        // a whole has an atomic and cannot be assigned.
        static_cast<ClassMembers&>(*record) = ClassMembers();
    }
}

} // namespace host

namespace godot {
namespace internal {

ClassRecord& class_record(const char* name) {
    const std::scoped_lock lock(registry().mutex);
    // The record is built inside its node, as its atomic rules out copying or moving it. A
    // repeated name yields the existing record.
    const auto [position, is_new] = registry().records.try_emplace(name);
    if (is_new) {
        position->second.name = name;
    }
    return position->second;
}

const StringName& class_name(const ClassRecord& record) {
    return record.name;
}

void register_class(ClassRecord& record, const ClassRecord* parent, Factory create, BindStep bind,
                    bool is_engine_class) {
    const std::scoped_lock lock(registry().mutex);
    // A second thread waits for the lock and then finds the class complete. A nested call from the
    // bind step holds the recursive lock already and returns here instead of binding twice.
    if (record.is_declared) {
        return;
    }
    ERR_FAIL_COND_MSG(parent && !parent->is_declared,
                      vformat("Class '%s' is registered before its base class.", record.name));
    record.parent = parent;
    record.create = create;
    record.is_engine_class = is_engine_class;
    // This has to precede the bind step, whose calls go through require_class and would otherwise
    // be told that the class doesn't exist.
    record.is_declared = true;
    if (bind) {
        bind();
    }
    record.is_registered.store(true, std::memory_order_release);
}

void note_override(ClassRecord& record, const char* method) {
    // The table refuses a name that it has, so noting the same override again changes nothing.
    record.overrides.add({method});
}

// Keeps the last two parts of the name: "godot::Node::ProcessMode" becomes "Node.ProcessMode".
// class_get_enum_constants relies on this form when it takes the part after the dot.
StringName enum_name(const char* qualified_name) {
    const PackedStringArray parts = String(qualified_name).split("::", false);
    return String(".").join(parts.slice(-2));
}

MethodDefinition define_method(const StringName& name, std::initializer_list<StringName> arguments) {
    MethodDefinition definition(name);
    definition.args = arguments;
    return definition;
}

} // namespace internal

// With a resource hint the class name comes from the hint string, so a hint string of "Texture2D"
// also sets class_name to "Texture2D" and new_class_name is ignored.
PropertyInfo::PropertyInfo(Variant::Type new_type, const StringName& new_name, PropertyHint new_hint,
                           const String& new_hint_string, uint32_t new_usage,
                           const StringName& new_class_name)
    : type(new_type), name(new_name),
      class_name(new_hint == PROPERTY_HINT_RESOURCE_TYPE ? StringName(new_hint_string) : new_class_name),
      hint(new_hint), hint_string(new_hint_string), usage(new_usage) {}

MethodBind* ClassDB::add_method(const StringName& class_name, const MethodDefinition& definition,
                                const internal::Invoker& invoker, internal::Arguments defaults) {
    // Fewer names than arguments are accepted, as the rest can be shown by position. More names
    // would have no argument to belong to.
    ERR_FAIL_COND_V_MSG(std::ssize(definition.args) > invoker.argument_count, nullptr,
                        vformat("Method '%s::%s()' definition has more arguments than the actual method.",
                                class_name, definition.name));
    return add_member(class_name, &ClassMembers::methods,
                      {definition.name, {definition.args.begin(), definition.args.end()}, defaults, invoker});
}

void ClassDB::add_property(const StringName& class_name, const PropertyInfo& info, const StringName& setter,
                           const StringName& getter, int index) {
    const ClassRecord* record = require_class(class_name);
    if (!record) {
        return;
    }
    // An index is passed as an extra first argument. With index 2 the getter must take one
    // argument and the setter two; with -1 they take none and one.
    const int index_arguments = index < 0 ? 0 : 1;
    const host::PropertyAccessors accessors{
        info.name, setter.is_empty() ? nullptr : require_accessor(*record, setter, index_arguments + 1),
        require_accessor(*record, getter, index_arguments), index};
    // A null setter is accepted only if no setter was named. If one was named but not found, the
    // whole property is dropped. The info is listed last, so a duplicate name doesn't appear
    // twice.
    if (accessors.getter && (accessors.setter || setter.is_empty()) &&
        add_member(class_name, &ClassMembers::accessors, accessors)) {
        add_property_info(class_name, info);
    }
}

void ClassDB::add_property_group(const StringName& class_name, const String& name, const String& prefix) {
    // A group is an entry in the property list with its prefix in the hint string. It has no
    // accessors, and its name isn't checked for duplicates.
    add_property_info(class_name, {Variant::NIL, name, PROPERTY_HINT_NONE, prefix, PROPERTY_USAGE_GROUP});
}

void ClassDB::add_signal(const StringName& class_name, const MethodInfo& signal) {
    add_member(class_name, &ClassMembers::signals, signal);
}

void ClassDB::bind_integer_constant(const StringName& class_name, const StringName& enum_name,
                                    const StringName& constant_name, int64_t value, bool /*is_bitfield*/) {
    // All constants of a class share one table, so two of its enumerations cannot both have a
    // constant of the same name.
    add_member(class_name, &ClassMembers::constants, {constant_name, enum_name, value});
}

bool ClassDB::class_exists(const StringName& class_name) {
    return find_declared(class_name) != nullptr;
}

bool ClassDB::can_instantiate(const StringName& class_name) {
    const ClassRecord* record = require_class(class_name);
    // A class registered without a factory gives false quietly, while an unknown class is also
    // reported as an error.
    return record && record->create;
}

Variant ClassDB::instantiate(const StringName& class_name) {
    const ClassRecord* record = require_class(class_name);
    ERR_FAIL_COND_V_MSG(record && !record->create, Variant(),
                        vformat("Class '%s' cannot be instantiated.", class_name));
    return record ? Variant(record->create()) : Variant();
}

// A class counts as its own parent here, since inherits compares the record's own name first. An
// unknown class gives false without an error.
bool ClassDB::is_parent_class(const StringName& class_name, const StringName& inherits) {
    const ClassRecord* record = find_declared(class_name);
    return record && record->inherits(inherits);
}

int64_t ClassDB::class_get_integer_constant(const StringName& class_name, const StringName& name) {
    const ClassRecord* record = find_declared(class_name);
    const host::Constant* constant = record ? record->find(&ClassMembers::constants, name) : nullptr;
    // The result for a missing constant is 0, which a real constant may also have; only the error
    // tells them apart.
    ERR_FAIL_NULL_V_MSG(constant, 0, vformat("Class '%s' has no constant '%s'.", class_name, name));
    return constant->value;
}

PackedStringArray ClassDB::class_get_enum_constants(const StringName& class_name, const StringName& enum_name,
                                                    bool no_inheritance) {
    PackedStringArray names;
    for (const ClassRecord* record = find_declared(class_name); record;
         record = no_inheritance ? nullptr : record->parent) {
        for (const host::Constant& constant : record->constants) {
            // The engine lists "Class.Enum" under "Enum".
            if (String(constant.enum_name).get_slice(".", 1) == enum_name) {
                names.push_back(constant.name);
            }
        }
    }
    return names;
}

} // namespace godot
