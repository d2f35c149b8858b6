// The desktop around the main window: its title, the screen saver and native file dialogs.
#pragma once

#include <godot_cpp/core/class_db.hpp>
#include <godot_cpp/variant/callable.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/vector2i.hpp>

namespace godot {

class DisplayServer : public Object {
    ENGINE_CLASS(DisplayServer, Object)

public:
    enum FileDialogMode {
        FILE_DIALOG_MODE_OPEN_FILE = 0,
        FILE_DIALOG_MODE_OPEN_FILES = 1,
        FILE_DIALOG_MODE_OPEN_DIR = 2,
        FILE_DIALOG_MODE_OPEN_ANY = 3,
        FILE_DIALOG_MODE_SAVE_FILE = 4,
    };

    /// Of the engine's features, the one that is asked for.
    enum Feature {
        FEATURE_NATIVE_DIALOG_FILE = 26,
    };

    static constexpr int MAIN_WINDOW_ID = 0;

    static DisplayServer* get_singleton();

    void window_set_title(const String& title, int32_t window_id = 0);
    Vector2i window_get_size(int32_t window_id = 0) const;
    void screen_set_keep_on(bool enable);
    bool screen_is_kept_on() const { return kept_on_; }

    bool has_feature(Feature feature) const;

    /// Returns at once. Without the native dialog feature it shows nothing and fails. A later frame calls
    /// `callback` with the status, the chosen paths and the filter's index.
    Error file_dialog_show(const String& title, const String& current_directory, const String& filename,
                           bool show_hidden, FileDialogMode mode, const PackedStringArray& filters,
                           const Callable& callback);

protected:
    static void _bind_methods();

private:
    bool kept_on_ = false;
};

} // namespace godot

VARIANT_ENUM_CAST(DisplayServer::Feature);
VARIANT_ENUM_CAST(DisplayServer::FileDialogMode);
