// Writes a file so that a failure is noticed and does no harm. Rendered sound, songs and MIDI files are all
// written this way.
//
// Paths are the engine's: absolute, or under res:// or user://. A failure comes back as its reason, for the
// caller to report in one line.
#pragma once

#include "common/file_lock.hpp"
#include "common/report.hpp"

#include <godot_cpp/classes/file_access.hpp>
#include <godot_cpp/classes/ref.hpp>
#include <godot_cpp/variant/string.hpp>

#include <cstdint>
#include <filesystem>

namespace wh {

/// The path as the system names it, for what knows nothing of res:// and user://.
std::filesystem::path system_path(const godot::String& path);

/// Replaces `to`, if it exists, in one step.
[[nodiscard]] Failure rename_file(const godot::String& from, const godot::String& to);

/// A file that is written beside its path, and takes the place of the one there only when it is complete.
/// Unless `commit` succeeds, the old file is intact and nothing is left of the new. Each has a name of its
/// own, locked while it is written, so that saves of one file at once, in this editor or another, keep
/// apart; and what a save that was killed left beside the file goes with the next save of it.
class FileReplacement {
public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement();

    /// The other two calls need this to have succeeded.
    [[nodiscard]] Failure open(const godot::String& path);

    godot::FileAccess* operator->() const { return file_.ptr(); }

    /// Fails unless all `length` bytes that have been stored so far have reached the disk, so that a long
    /// write can stop at the first that fails.
    [[nodiscard]] Failure check_stored(int64_t length) const;

    /// Fails unless `length` bytes have reached the disk.
    [[nodiscard]] Failure commit(int64_t length);

private:
    godot::String target_;
    godot::String unfinished_; ///< Empty while there is nothing to clear away.
    FileLock unfinished_lock_; ///< Tells other saves of the path that this file is not left over.
    godot::Ref<godot::FileAccess> file_;
};

} // namespace wh
