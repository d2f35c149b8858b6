// Keeps list storage alive when a signal handler edits the song.
//
// A handler runs in the middle of whichever operation made the edit, and that operation may be walking a list
// or holding a record. Storage that the handler's own edits give up is therefore retired instead of freed:
// the operation may go on to read stale values, but never freed memory.
#pragma once

namespace wh {

/// Marks the time for which the model has called out to a listener on this thread.
class ListenerScope {
public:
    ListenerScope();
    ~ListenerScope();
    ListenerScope(const ListenerScope&) = delete;
    ListenerScope& operator=(const ListenerScope&) = delete;
};

/// Frees `store` with `destroy`: at once, or inside a `ListenerScope` when the song is next replaced.
void release_store(void* store, void (*destroy)(void*));

/// Does nothing inside a `ListenerScope`.
void free_retired_stores();

} // namespace wh
