// The platform without a display or a sound device. It remembers what it was asked to show, measures text
// with fixed metrics, has no file dialogs of its own unless told to (and then cancels each), and drains the
// sound as the engine's clock advances.
#pragma once

#include "scene/platform.hpp"

#include <godot_cpp/variant/vector2.hpp>

#include <chrono>
#include <span>

namespace host {

class HeadlessPlatform : public Platform {
public:
    struct Shown {
        std::string title;
        std::string tooltip;
        godot::Control::CursorShape cursor = godot::Control::CURSOR_ARROW;
        godot::Vector2i window_position;
        std::vector<NativeFileDialog> file_dialogs;
        bool screen_kept_on = false;
        bool listens_to_midi = false;
        /// The number of frames in which the picture changed.
        int64_t redraws = 0;
    };

    const Shown& shown() const { return shown_; }

    bool native_file_dialogs = false;
    /// The engine's when it is started without a sound device: it never loads the sound library.
    SoundDriver sound{.name = "Dummy"};
    /// The sound of the time between the last two frames.
    std::span<const godot::Vector2> last_sound() const { return sound_; }

    void open(Runtime& runtime, Mixer& mixer) override;
    void show_window(const Canvas&) override {}
    void close() override { mixer_ = nullptr; }
    void wait_for_frame() override;
    void present(const Canvas& canvas, bool changed) override;
    bool save_screenshot(const std::filesystem::path&) override { return false; }

    FontMetrics font_metrics(const FontFace& face, int size) override;
    float text_width(const FontFace& face, int size, const godot::String& text) override;
    std::optional<godot::Vector2i> image_size(const std::filesystem::path& file) override;

    void set_window_title(const std::string& title) override { shown_.title = title; }
    void set_window_size(godot::Vector2i) override {}
    void set_window_position(godot::Vector2i position) override { shown_.window_position = position; }
    godot::Vector2i window_position() override { return shown_.window_position; }
    void keep_screen_on(bool enable) override { shown_.screen_kept_on = enable; }
    void set_cursor(godot::Control::CursorShape shape) override { shown_.cursor = shape; }
    void set_tooltip(const std::string& text) override { shown_.tooltip = text; }
    /// Off unless a test turns it on, to stand for a desktop that has them.
    bool has_native_file_dialog() override { return native_file_dialogs; }
    void show_file_dialog(const NativeFileDialog& dialog, FileDialogDone done) override;
    /// Each dialog is cancelled as it is shown.
    void close_file_dialog() override {}
    SoundDriver sound_driver() override { return sound; }
    void listen_to_midi(bool enable) override { shown_.listens_to_midi = enable; }

    void update_line_edit(godot::LineEdit&) override {}
    void update_menu_bar(godot::MenuBar&) override {}
    void update_popup_menu(godot::PopupMenu&) override {}
    void update_dialog(godot::AcceptDialog&) override {}
    void update_file_dialog(godot::FileDialog&) override {}
    void remove_widget(uint64_t) override {}

private:
    Shown shown_;
    Mixer* mixer_ = nullptr;
    std::vector<godot::Vector2> sound_;
    /// The clock's reading, in audio frames, up to which the sound has been drained.
    int64_t drained_until_ = 0;
    std::chrono::steady_clock::time_point next_frame_;
};

} // namespace host
