// What the core keeps about each object, and what its signals need of callables.
#pragma once

#include <godot_cpp/classes/object.hpp>

#include <mutex>
#include <span>
#include <vector>

namespace host {

struct Connection {
    /// The class's own description of it.
    const void* signal;
    godot::Callable callable;
    uint32_t flags;
    int references;
};

/// Whether the two would be equal without their bound and dropped arguments.
bool have_same_target(const godot::Callable& a, const godot::Callable& b);
bool is_target_freed(const godot::Callable& callable);
/// Reports a call that cannot be made.
godot::Variant call_now(const godot::Callable& callable, std::span<const godot::Variant> arguments);
void call_later(const godot::Callable& callable, std::span<const godot::Variant> arguments);

/// The number of objects of exactly that class.
int64_t count_instances(const godot::StringName& class_name);

} // namespace host

struct godot::internal::ObjectState {
    uint64_t id = 0;
    /// Set once the object is complete. Other threads may not ask the object itself while it is made or
    /// freed.
    const ClassRecord* record = nullptr;
    std::atomic<bool> is_queued_for_deletion{false};

    /// Lets an emission pass by the mutex until something is connected.
    std::atomic<bool> was_connected{false};
    std::mutex connections_mutex;
    std::vector<host::Connection> connections;
};
