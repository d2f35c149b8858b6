/*
 * Destroys released stores at once, or queues them while a listener scope is open.
 */
#include "model/retired_stores.hpp"

#include <memory>
#include <vector>

namespace wh {
namespace {

// A count, so that leaving a nested scope doesn't end the outer one.
thread_local int listener_depth = 0;

/// Only the main thread edits, so only it retires.
constinit std::vector<std::unique_ptr<void, void (*)(void*)>> retired;

} // namespace

ListenerScope::ListenerScope() {
    ++listener_depth;
}

ListenerScope::~ListenerScope() {
    --listener_depth;
}

void release_store(void* store, void (*destroy)(void*)) {
    if (listener_depth > 0) {
        retired.emplace_back(store, destroy);
    } else {
        destroy(store);
    }
}

void free_retired_stores() {
    // Inside a scope, an operation further up the stack may still read them.
    if (listener_depth == 0) {
        retired.clear();
    }
}

} // namespace wh
