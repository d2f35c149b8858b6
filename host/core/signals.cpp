// An object's signals. Handlers run outside the lock, so they may connect, disconnect, emit and free at will.

#include "core/class_record.hpp"
#include "core/object_state.hpp"

namespace godot {
namespace {

using host::Connection;

const MethodInfo* find_signal(const Object& object, const StringName& name) {
    return host::class_of(object).find(&host::ClassMembers::signals, name);
}

const MethodInfo* require_signal(const Object& object, const StringName& name) {
    const MethodInfo* signal = find_signal(object, name);
    ERR_FAIL_NULL_V_MSG(signal, nullptr, vformat("Class '%s' has no signal '%s'.", object.get_class(), name));
    return signal;
}

/// An object's connections while they are locked. Those it removes are let go after the lock,
/// as their bound arguments may be the last owners of objects.
class LockedConnections {
public:
    explicit LockedConnections(internal::ObjectState& state)
        : lock_(state.connections_mutex), all_(state.connections) {}

    Connection* find(const MethodInfo* signal, const Callable& callable) {
        const auto found = std::ranges::find_if(all_, [&](const Connection& connection) {
            return connection.signal == signal && host::have_same_target(connection.callable, callable);
        });
        return found == all_.end() ? nullptr : &*found;
    }

    /// Forgets those whose target has been freed on the way.
    std::vector<Connection> of(const MethodInfo* signal) {
        remove_if([signal](const Connection& connection) {
            return connection.signal == signal && host::is_target_freed(connection.callable);
        });
        std::vector<Connection> connections;
        std::ranges::copy_if(all_, std::back_inserter(connections),
                             [signal](const Connection& connection) { return connection.signal == signal; });
        return connections;
    }

    void add(const Connection& connection) { all_.push_back(connection); }

    template <typename Predicate>
    void remove_if(Predicate is_removed) {
        std::ranges::copy_if(all_, std::back_inserter(removed_), is_removed);
        std::erase_if(all_, is_removed);
    }

private:
    std::vector<Connection> removed_;
    std::scoped_lock<std::mutex> lock_;
    std::vector<Connection>& all_;
};

std::vector<Connection> take_due_connections(internal::ObjectState& state, const MethodInfo* signal) {
    LockedConnections connections(state);
    std::vector<Connection> due = connections.of(signal);
    connections.remove_if([signal](const Connection& connection) {
        return connection.signal == signal && (connection.flags & Object::CONNECT_ONE_SHOT) != 0;
    });
    return due;
}

} // namespace

bool Object::has_signal(const StringName& signal) const {
    return find_signal(*this, signal) != nullptr;
}

bool Object::has_connections(const StringName& signal) const {
    return !LockedConnections(*object_state_).of(require_signal(*this, signal)).empty();
}

bool Object::is_connected(const StringName& signal, const Callable& callable) const {
    return LockedConnections(*object_state_).find(require_signal(*this, signal), callable) &&
           !host::is_target_freed(callable);
}

Error Object::connect(const StringName& signal, const Callable& callable, uint32_t flags) {
    ERR_FAIL_COND_V_MSG(callable.is_null() || host::is_target_freed(callable), ERR_INVALID_PARAMETER,
                        vformat("Cannot connect to '%s': the callable is null.", signal));
    const MethodInfo* info = require_signal(*this, signal);
    if (!info) {
        return ERR_INVALID_PARAMETER;
    }
    LockedConnections connections(*object_state_);
    if (Connection* existing = connections.find(info, callable)) {
        ERR_FAIL_COND_V_MSG((flags & CONNECT_REFERENCE_COUNTED) == 0, ERR_INVALID_PARAMETER,
                            vformat("Signal '%s' is already connected to that callable.", signal));
        ++existing->references;
    } else {
        connections.add({info, callable, flags, 1});
        object_state_->was_connected = true;
    }
    return OK;
}

void Object::disconnect(const StringName& signal, const Callable& callable) {
    LockedConnections connections(*object_state_);
    Connection* existing = connections.find(find_signal(*this, signal), callable);
    ERR_FAIL_NULL_MSG(existing, vformat("Attempt to disconnect a nonexistent connection from '%s'.", signal));
    --existing->references;
    connections.remove_if([](const Connection& connection) { return connection.references == 0; });
}

Error Object::emit_with(const StringName& signal, internal::Arguments arguments) {
    const MethodInfo* info = require_signal(*this, signal);
    if (!info || !object_state_->was_connected) {
        return ERR_UNAVAILABLE;
    }
    const std::vector<Connection> due = take_due_connections(*object_state_, info);
    for (const Connection& connection : due) {
        if ((connection.flags & CONNECT_DEFERRED) != 0) {
            host::call_later(connection.callable, arguments);
        } else if (!host::is_target_freed(connection.callable)) {
            host::call_now(connection.callable, arguments);
        }
    }
    return due.empty() ? ERR_UNAVAILABLE : OK;
}

} // namespace godot
