// The autosave that is written while the editor runs, so that a crash costs no more than the last few
// seconds of work. The song is copied under the reader side of its gate, which the main thread then waits
// for no longer than the copy takes, and the copy is written on a thread of its own.
#pragma once

#include "common/report.hpp"

#include <godot_cpp/variant/string.hpp>

#include <atomic>
#include <optional>
#include <thread>

namespace wh {

/// Main thread, but for the thread that it starts.
class BackgroundAutosave {
public:
    BackgroundAutosave() = default;
    /// Waits for a write that is under way, which needs the song to be there still.
    ~BackgroundAutosave();
    BackgroundAutosave(const BackgroundAutosave&) = delete;
    BackgroundAutosave& operator=(const BackgroundAutosave&) = delete;

    /// Writes a copy of the song to `path`, with whether it has unsaved changes, as the file service's
    /// autosave does. It must not be running.
    void start(const godot::String& path);
    bool is_running() const { return thread_.joinable(); }

    /// Once the write has ended: why it failed, if it did. Nothing while it runs, or when none was started.
    std::optional<Failure> take_result();
    /// Waits for a write that is under way, and drops what it gave.
    void wait();

private:
    void write(const godot::String& path);

    std::thread thread_;
    std::atomic<bool> done_ = false; ///< Set by the thread once `result_` holds what it gave.
    Failure result_;                 ///< Written by the thread before `done_`, read by the main thread after.
};

} // namespace wh
