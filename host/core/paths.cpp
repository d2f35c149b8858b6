// The project's folders and its settings.

#include "core/paths.hpp"

#include "core/containers.hpp"
#include "core/resource_text.hpp"
#include "core/singleton.hpp"
#include "core/text.hpp"

#include <godot_cpp/classes/project_settings.hpp>

#include <cstdlib>

using namespace godot;
namespace fs = std::filesystem;

namespace {

/// A prefix of paths and the folder that it stands for.
struct Root {
    // On failure the old folder stays. The canonical path is absolute, so a later change of the
    // working directory does not shift what the prefix stands for.
    bool move_to(const fs::path& new_folder) {
        std::error_code error;
        const fs::path absolute = fs::canonical(new_folder, error);
        if (error || !fs::is_directory(absolute, error)) {
            return false;
        }
        folder = absolute;
        return true;
    }

    const char* prefix;
    fs::path folder;
};

Root project_root{"res://", "."};
Root user_root{"user://", {}};

fs::path xdg_data_home() {
    // A relative XDG_DATA_HOME is passed over, as the XDG rules demand, and the folder below HOME
    // is used.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute()) {
        return data;
    }
    const char* home = std::getenv("HOME");
    return fs::path(home ? home : ".") / ".local/share";
}

} // namespace

namespace host {

bool set_project_dir(const fs::path& folder) {
    if (!project_root.move_to(folder)) {
        return false;
    }
    std::error_code error;
    fs::current_path(project_root.folder, error);
    return !error;
}

bool set_user_dir(const fs::path& folder) {
    std::error_code error;
    // The error is not looked at here: move_to fails if there is no folder afterwards, whatever
    // the cause.
    fs::create_directories(folder, error);
    return user_root.move_to(folder);
}

fs::path default_user_dir() {
    // Load the project's settings first, or the fallback name decides the folder.
    const String name =
        ProjectSettings::get_singleton()->get_setting("application/config/name", "Unnamed project");
    // A slash in the name would make nested folders; "Jump/Run" becomes the single folder
    // "Jump-Run".
    return xdg_data_home() / to_utf8(name.replace("/", "-"));
}

fs::path native_path(const String& path) {
    for (const Root* root : {&project_root, &user_root}) {
        if (path.begins_with(root->prefix)) {
            return root->folder.empty()
                       ? ""
                       : root->folder.string() + "/" + to_utf8(path.trim_prefix(root->prefix));
        }
    }
    return to_utf8(path);
}

bool load_project_settings() {
    const std::optional<Dictionary> settings = read_settings("res://project.godot");
    if (settings) {
        for (const DictionaryEntry& entry : entries(*settings)) {
            ProjectSettings::get_singleton()->set_setting(entry.key, entry.value);
        }
    }
    return settings.has_value();
}

} // namespace host

namespace godot {

ProjectSettings* ProjectSettings::get_singleton() {
    return host::lasting_instance<ProjectSettings>();
}

void ProjectSettings::set_setting(const String& name, const Variant& value) {
    // Setting null removes the entry, after which get_setting gives the caller's default again.
    if (value.get_type() == Variant::NIL) {
        settings_.erase(name);
    } else {
        settings_[name] = value;
    }
}

Variant ProjectSettings::get_setting(const String& name, const Variant& default_value) const {
    return settings_.get(name, default_value);
}

String ProjectSettings::globalize_path(const String& path) const {
    return host::from_utf8(host::native_path(path).string());
}

} // namespace godot
