// What the core keeps about a registered class. A record changes only while its class is being registered
// or taken away, so any thread reads it without a lock.
#pragma once

#include "core/runtime.hpp"

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace host {

/// Members by name, in the order of their registration.
template <typename Member>
class MemberTable {
public:
    const Member* find(const godot::StringName& name) const {
        const auto found = index_.find(name);
        return found == index_.end() ? nullptr : &members_[found->second];
    }

    /// Null if the name is taken.
    Member* add(Member member) {
        return index_.emplace(member.name, members_.size()).second ? &members_.emplace_back(std::move(member))
                                                                   : nullptr;
    }

    auto begin() const { return members_.begin(); }
    auto end() const { return members_.end(); }

private:
    struct Hash {
        size_t operator()(const godot::StringName& name) const { return godot::String(name).hash(); }
    };

    std::deque<Member> members_;
    std::unordered_map<godot::StringName, size_t, Hash> index_;
};

struct PropertyAccessors {
    godot::StringName name;
    /// Null if the property is read-only.
    const godot::MethodBind* setter;
    const godot::MethodBind* getter;
    /// Negative if the accessors take none.
    int index;
};

struct Constant {
    godot::StringName name;
    godot::StringName enum_name;
    int64_t value;
};

struct Override {
    godot::StringName name;
};

struct ClassMembers {
    MemberTable<godot::MethodBind> methods;
    MemberTable<godot::MethodInfo> signals;
    MemberTable<Constant> constants;
    MemberTable<PropertyAccessors> accessors;
    MemberTable<Override> overrides;
    /// With the groups between them.
    std::vector<godot::PropertyInfo> properties;
};

} // namespace host

namespace godot {

class MethodBind {
public:
    StringName name;
    /// May be fewer than the arguments.
    std::vector<StringName> argument_names;
    std::vector<Variant> defaults;
    internal::Invoker invoker;
};

struct internal::ClassRecord : host::ClassMembers {
    /// The member of this class or of its nearest base that has it.
    template <typename Member>
    const Member* find(host::MemberTable<Member> ClassMembers::*table, const StringName& member_name) const {
        const Member* member = (this->*table).find(member_name);
        return member || !parent ? member : parent->find(table, member_name);
    }

    bool inherits(const StringName& base) const { return name == base || (parent && parent->inherits(base)); }

    StringName name;
    const ClassRecord* parent = nullptr;
    Factory create = nullptr;
    bool is_engine_class = false;
    /// Set when the bind step starts and when it has finished.
    bool is_declared = false;
    std::atomic<bool> is_registered{false};
};

} // namespace godot

namespace host {

using godot::internal::ClassRecord;

/// Null unless such a class is registered.
const ClassRecord* find_class(const godot::StringName& name);
const ClassRecord& class_of(const godot::Object& object);

/// The registered classes that are not the engine's own.
std::vector<godot::String> extension_classes();
void unregister_class(const godot::StringName& name);

/// Checks the number of arguments and fills in the defaults.
CallResult invoke(const godot::internal::Invoker& invoker, godot::Object* object,
                  std::span<const godot::Variant> arguments, std::span<const godot::Variant> defaults = {});

} // namespace host
