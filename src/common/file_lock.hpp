// A lock on a file that other running editors see, and that ends with the process that holds it, however it
// ends: the system holds it for an open handle of its own, which it closes with the process. A crash thus
// leaves no stale lock behind. The file itself stays, empty, for the next to lock.
#pragma once

#include <cstdint>
#include <filesystem>

namespace wh {

class FileLock {
public:
    enum class Outcome { Taken, HeldByAnother, Unavailable };

    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    /// Takes the lock on the file at `path`, made if it is missing, unless another handle holds it: one of
    /// another process, or another lock of this one. `Unavailable` when the file can't be had at all.
    Outcome take(const std::filesystem::path& path);
    bool is_held() const { return handle_ != no_handle; }
    void release();

private:
    static constexpr intptr_t no_handle = -1;

    intptr_t handle_ = no_handle; ///< The system's file descriptor or handle.
};

} // namespace wh
