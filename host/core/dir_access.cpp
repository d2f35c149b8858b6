/*
 * Answers folder queries through std::filesystem, after native_path has turned the engine's path
 * into one for the system.
 */
#include "core/paths.hpp"
#include "core/text.hpp"

#include <godot_cpp/classes/dir_access.hpp>

namespace godot {

namespace fs = std::filesystem;
using host::native_path;

Ref<DirAccess> DirAccess::open(const String& path) {
    Ref<DirAccess> folder;
    if (dir_exists_absolute(path)) {
        folder.instantiate();
        folder->path_ = (path.is_absolute_path() ? path : "res://" + path).simplify_path();
    }
    return folder;
}

bool DirAccess::dir_exists_absolute(const String& path) {
    std::error_code ignored;
    // With an error code the call doesn't throw, and a path that cannot be examined counts as no
    // folder.
    return fs::is_directory(native_path(path), ignored);
}

PackedStringArray DirAccess::get_files_at(const String& path) {
    std::error_code error;
    fs::directory_iterator entry(native_path(path), error);
    ERR_FAIL_COND_V_MSG(error, PackedStringArray(), "Couldn't open directory at path \"" + path + "\".");
    PackedStringArray names;
    // A failed increment makes the iterator equal to the end, so the names read so far are
    // returned.
    for (; entry != fs::directory_iterator(); entry.increment(error)) {
        const String name = host::from_utf8(entry->path().filename().string());
        if (!entry->is_directory(error) && !name.begins_with(".")) {
            names.push_back(name);
        }
    }
    // The file system gives entries in no particular order, so sorting makes the result
    // repeatable.
    names.sort();
    return names;
}

String DirAccess::get_current_dir(bool /*include_drive*/) const {
    return path_;
}

} // namespace godot
