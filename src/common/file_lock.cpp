#include "common/file_lock.hpp"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace wh {

#ifdef _WIN32

FileLock::Outcome FileLock::take(const std::filesystem::path& path) {
    release();
    // Shared all ways, so that the lock keeps nobody from reading, replacing or removing the file.
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return Outcome::Unavailable;
    }
    // Windows keeps other handles from writing what is locked, so the byte locked lies far past any data.
    OVERLAPPED far_byte{};
    far_byte.Offset = MAXDWORD;
    far_byte.OffsetHigh = MAXLONG;
    if (!LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &far_byte)) {
        const bool held = GetLastError() == ERROR_LOCK_VIOLATION;
        CloseHandle(file);
        return held ? Outcome::HeldByAnother : Outcome::Unavailable;
    }
    handle_ = reinterpret_cast<intptr_t>(file);
    return Outcome::Taken;
}

void FileLock::release() {
    if (is_held()) {
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
        handle_ = no_handle;
    }
}

#else

// flock rather than fcntl: its lock belongs to the open file, so a second one of this process is refused as
// another process's would be, and closing some other descriptor of the file does not drop it.
FileLock::Outcome FileLock::take(const std::filesystem::path& path) {
    release();
    constexpr mode_t readable_by_all = 0644;
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, readable_by_all);
    if (file < 0) {
        return Outcome::Unavailable;
    }
    if (flock(file, LOCK_EX | LOCK_NB) != 0) {
        const bool held = errno == EWOULDBLOCK;
        close(file);
        return held ? Outcome::HeldByAnother : Outcome::Unavailable;
    }
    handle_ = file;
    return Outcome::Taken;
}

void FileLock::release() {
    if (is_held()) {
        close(static_cast<int>(handle_));
        handle_ = no_handle;
    }
}

#endif

} // namespace wh
