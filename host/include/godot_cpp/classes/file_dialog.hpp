// The engine's own dialog for choosing a file or a folder, which works where the platform has none.
#pragma once

#include <godot_cpp/classes/confirmation_dialog.hpp>
#include <godot_cpp/variant/packed_string_array.hpp>
#include <godot_cpp/variant/string.hpp>

namespace godot {

class LineEdit;

/// A dialog, so it starts hidden and keeps all input from the window under it while it shows. Choosing emits
/// `file_selected`, `files_selected` or `dir_selected` by the mode, and then hides it; Escape or Cancel emits
/// `canceled` and hides it. OK takes the name typed into it, which only a platform's widget has.
class FileDialog : public ConfirmationDialog {
    ENGINE_CLASS(FileDialog, ConfirmationDialog)

public:
    enum FileMode {
        FILE_MODE_OPEN_FILE = 0,
        FILE_MODE_OPEN_FILES = 1,
        FILE_MODE_OPEN_DIR = 2,
        FILE_MODE_OPEN_ANY = 3,
        FILE_MODE_SAVE_FILE = 4,
    };
    enum Access {
        ACCESS_RESOURCES = 0,
        ACCESS_USERDATA = 1,
        ACCESS_FILESYSTEM = 2,
    };

    FileDialog();

    /// Also sets the title to the mode's own, such as "Open a File".
    void set_file_mode(FileMode mode);
    FileMode get_file_mode() const { return file_mode_; }
    /// Goes to the top of what it reaches: res://, user:// or the working folder.
    void set_access(Access access);
    Access get_access() const { return access_; }
    /// A folder that the access doesn't reach is refused.
    void set_current_dir(const String& dir);
    String get_current_dir() const { return current_dir_; }
    /// Each like "*.png, *.jpg ; Images", the description being optional.
    void set_filters(const PackedStringArray& filters);
    PackedStringArray get_filters() const { return filters_; }
    /// The field of the file's name, an internal child. On show it has the focus when the dialog saves; else
    /// the list of files has it, which the platform's dialog stands in for.
    LineEdit* get_line_edit() { return name_field_; }

protected:
    static void _bind_methods();
    void _notification(int what);

private:
    FileMode file_mode_ = FILE_MODE_SAVE_FILE;
    Access access_ = ACCESS_RESOURCES;
    String current_dir_ = "res://";
    PackedStringArray filters_;
    LineEdit* name_field_; ///< Freed with the dialog.
};

} // namespace godot

VARIANT_ENUM_CAST(FileDialog::FileMode);
VARIANT_ENUM_CAST(FileDialog::Access);
