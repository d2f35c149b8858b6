// What the scene needs of the machine it runs on. The scene decides and remembers; a platform shows, measures
// and plays. What the user does comes back through `Runtime`, `InputDevices` and "scene/widgets.hpp".
#pragma once

#include <godot_cpp/classes/control.hpp>
#include <godot_cpp/classes/display_server.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/vector2i.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace godot {
class AcceptDialog;
class FileDialog;
class LineEdit;
class MenuBar;
class PopupMenu;
} // namespace godot

namespace host {

inline constexpr std::chrono::microseconds frame_time(1'000'000 / 60);

class Canvas;
class Mixer;
class Runtime;

struct FontFace {
    /// In order of preference, fallbacks included. None means the platform's own font.
    std::vector<std::string> families;
    int weight = 400;
    bool italic = false;

    auto operator<=>(const FontFace&) const = default;
};

struct FontMetrics {
    float ascent = 0;
    float descent = 0;
};

struct NativeFileDialog {
    std::string title;
    std::string directory;
    std::string file_name;
    bool show_hidden = false;
    godot::DisplayServer::FileDialogMode mode = godot::DisplayServer::FILE_DIALOG_MODE_OPEN_FILE;
    /// Each like "*.sf2,*.sf3;Soundfont File", the description being optional.
    std::vector<std::string> filters;
};

struct SoundDriver {
    /// As the engine names it: "PulseAudio", "ALSA", or "Dummy" when no sound is heard.
    std::string name;
    /// Whether the system's sound library has been loaded, if only to find no device. The Linux MIDI driver
    /// calls into it.
    bool has_sound_library = false;
};

/// Called on the main thread only. Lengths are in the window's logical pixels, and strings are UTF-8.
class Platform {
public:
    /// Takes the chosen paths, or none when the dialog was cancelled.
    using FileDialogDone = std::function<void(std::vector<std::string> paths)>;

    virtual ~Platform() = default;

    /// Called before any extension is loaded. From here to `close`, `mixer` may be pulled from any one
    /// thread.
    virtual void open(Runtime& runtime, Mixer& mixer) = 0;
    /// Shows the still empty canvas before the main scene is loaded, which may take seconds.
    virtual void show_window(const Canvas& canvas) = 0;
    /// Called after the scene is freed. The platform keeps no engine value beyond it.
    virtual void close() = 0;
    /// Returns when the next frame is due, having passed on the input that arrived meanwhile.
    virtual void wait_for_frame() = 0;
    /// Ends every frame. `canvas` lives until `close`; `changed` tells whether it needs drawing again.
    virtual void present(const Canvas& canvas, bool changed) = 0;
    /// Writes a PNG of the window; false when that fails.
    virtual bool save_screenshot(const std::filesystem::path& file) = 0;

    virtual FontMetrics font_metrics(const FontFace& face, int size) = 0;
    virtual float text_width(const FontFace& face, int size, const godot::String& text) = 0;
    /// Nothing when the file is no picture.
    virtual std::optional<godot::Vector2i> image_size(const std::filesystem::path& file) = 0;

    virtual void set_window_title(const std::string& title) = 0;
    /// A size that the user chose goes to `Runtime::window_resized`, which does not call this back.
    virtual void set_window_size(godot::Vector2i size) = 0;
    virtual void set_window_position(godot::Vector2i position) = 0;
    virtual godot::Vector2i window_position() = 0;
    virtual void keep_screen_on(bool enable) = 0;
    virtual void set_cursor(godot::Control::CursorShape shape) = 0;
    /// The text to show once the pointer rests; empty for none.
    virtual void set_tooltip(const std::string& text) = 0;
    /// Whether the desktop has file dialogs of its own, which `show_file_dialog` shows.
    virtual bool has_native_file_dialog() = 0;
    /// Returns at once; `done` is called once, at any time before `close`.
    virtual void show_file_dialog(const NativeFileDialog& dialog, FileDialogDone done) = 0;
    /// Closes the dialog that `show_file_dialog` has open, if any, as if it were cancelled.
    virtual void close_file_dialog() = 0;
    virtual SoundDriver sound_driver() = 0;
    /// While this is on, MIDI input goes to `InputDevices::midi`.
    virtual void listen_to_midi(bool enable) = 0;

    /// Called before `present` for each widget in the tree that is new or changed in any way: text, items,
    /// place, focus or visibility. Read it through its getters, and remember it by its instance id.
    virtual void update_line_edit(godot::LineEdit& line_edit) = 0;
    virtual void update_menu_bar(godot::MenuBar& menu_bar) = 0;
    /// A visible menu is open at its position, whether it belongs to a bar, to another menu or to neither.
    virtual void update_popup_menu(godot::PopupMenu& menu) = 0;
    /// A visible dialog shows its title, its text and its buttons; a `ConfirmationDialog` has Cancel too.
    /// The answer goes to `answer_dialog`.
    virtual void update_dialog(godot::AcceptDialog& dialog) = 0;
    /// The engine's own file dialog, open or not: a window in the middle of the main one.
    virtual void update_file_dialog(godot::FileDialog& dialog) = 0;
    /// The widget has left the tree. It may never have been announced.
    virtual void remove_widget(uint64_t instance_id) = 0;
};

} // namespace host
