/*
 * Holds the settings of the dialog that is part of the scene, and reports their changes to the
 * `widgets` service. When the dialog becomes visible inside the tree, it announces itself to
 * `file_dialogs`, where an answer may be waiting, and then moves the focus to suit its mode. The
 * order of setters matters: changing the access resets the folder, and changing the mode resets
 * the title.
 */
#include "core/text.hpp"
#include "scene/properties.hpp"
#include "scene/services.hpp"

#include <godot_cpp/classes/file_dialog.hpp>
#include <godot_cpp/classes/line_edit.hpp>
#include <godot_cpp/classes/project_settings.hpp>

#include <filesystem>

using host::services;

namespace godot {
namespace {

constexpr int32_t default_width = 640;
constexpr int32_t default_height = 360;

// Without a `default`, a compiler can point out a mode that is missing here. The title after the
// switch serves saving and any value outside the enum.
const char* title_of(FileDialog::FileMode mode) {
    switch (mode) {
    case FileDialog::FILE_MODE_OPEN_FILE:
        return "Open a File";
    case FileDialog::FILE_MODE_OPEN_FILES:
        return "Open File(s)";
    case FileDialog::FILE_MODE_OPEN_DIR:
        return "Open a Directory";
    case FileDialog::FILE_MODE_OPEN_ANY:
        return "Open a File or Directory";
    case FileDialog::FILE_MODE_SAVE_FILE:
        break;
    }
    return "Save a File";
}

// For resources and user data this is also the prefix that `set_current_dir` demands. For the file
// system it is merely where the dialog starts, the working directory.
String top_of(FileDialog::Access access) {
    switch (access) {
    case FileDialog::ACCESS_RESOURCES:
        return "res://";
    case FileDialog::ACCESS_USERDATA:
        return "user://";
    case FileDialog::ACCESS_FILESYSTEM:
        break;
    }
    return host::from_utf8(std::filesystem::current_path().string());
}

} // namespace

FileDialog::FileDialog() : name_field_(memnew(LineEdit)) {
    set_title(title_of(file_mode_));
    set_size({default_width, default_height});
    // As a child, the field is freed with the dialog; being internal, it stays out of a plain
    // listing of the children.
    add_child(name_field_, false, INTERNAL_MODE_FRONT);
}

void FileDialog::set_file_mode(FileMode mode) {
    file_mode_ = mode;
    // Overwrites a title set earlier, so one of the caller's own has to be set after the mode.
    set_title(title_of(mode));
    services().widgets.changed(*this);
}

void FileDialog::set_access(Access access) {
    access_ = access;
    current_dir_ = top_of(access);
    services().widgets.changed(*this);
}

void FileDialog::set_current_dir(const String& dir) {
    const String top = top_of(access_);
    ERR_FAIL_COND_MSG(access_ != ACCESS_FILESYSTEM && !dir.begins_with(top),
                      "The dialog can't reach " + dir + " from " + top);
    ERR_FAIL_COND_MSG(access_ == ACCESS_FILESYSTEM &&
                          !std::filesystem::path(host::to_utf8(dir)).is_absolute(),
                      "The dialog takes an absolute folder, not " + dir);
    current_dir_ = dir;
    services().widgets.changed(*this);
}

void FileDialog::set_filters(const PackedStringArray& filters) {
    filters_ = filters;
    services().widgets.changed(*this);
}

void FileDialog::_notification(int what) {
    // Hiding sends this notification too, so visibility is tested to catch the opening alone.
    if (what == NOTIFICATION_VISIBILITY_CHANGED && is_visible() && is_inside_tree()) {
        // A waiting answer is applied by a deferred call, so the focus is settled below before the
        // dialog acts on it.
        services().file_dialogs.opened(*this);
        // Saving starts in the name field. In the other modes the focus is cleared only if it lies
        // outside the dialog.
        if (file_mode_ == FILE_MODE_SAVE_FILE) {
            name_field_->grab_focus();
        } else if (services().input.focused() && !is_ancestor_of(services().input.focused())) {
            services().input.set_focus(nullptr); // to the list
        }
    }
}

void FileDialog::_bind_methods() {
    using Self = FileDialog;
    host::bind_property(Variant::INT, "file_mode", &Self::set_file_mode, &Self::get_file_mode);
    host::bind_property(Variant::INT, "access", &Self::set_access, &Self::get_access);
    host::bind_property(Variant::STRING, "current_dir", &Self::set_current_dir, &Self::get_current_dir);
    host::bind_property(Variant::PACKED_STRING_ARRAY, "filters", &Self::set_filters, &Self::get_filters);
    ADD_SIGNAL(MethodInfo("file_selected", PropertyInfo(Variant::STRING, "path")));
    ADD_SIGNAL(MethodInfo("files_selected", PropertyInfo(Variant::PACKED_STRING_ARRAY, "paths")));
    ADD_SIGNAL(MethodInfo("dir_selected", PropertyInfo(Variant::STRING, "dir")));
}

} // namespace godot
