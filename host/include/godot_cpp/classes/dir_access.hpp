// A folder, and operations on files by their paths. Paths may start with res:// or user://.
#pragma once

#include <godot_cpp/classes/ref.hpp>

namespace godot {

class DirAccess : public RefCounted {
    ENGINE_CLASS(DirAccess, RefCounted)

public:
    /// Null if there is no such folder.
    static Ref<DirAccess> open(const String& path);
    static bool dir_exists_absolute(const String& path);
    /// Sorted names, without the hidden ones.
    static PackedStringArray get_files_at(const String& path);

    /// As it was opened: a res:// path stays one.
    String get_current_dir(bool include_drive = true) const;

private:
    String path_;
};

} // namespace godot
