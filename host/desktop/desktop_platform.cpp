/*
 * Drives the desktop side of the host through Qt: one main window, the widgets that stand for
 * nodes, sound, MIDI input and file dialogs. A platform is made only once Qt has started; `open`
 * then builds what depends on the runtime and mixer, and `close` takes it down again, so calls
 * that use the window, widgets or sound belong between the two. Qt gets its turn inside
 * `wait_for_frame`, which runs an event loop until a timer ends it, and so both paces the frames
 * and delivers input.
 */
#include "desktop/desktop_platform.hpp"

#include "desktop/application.hpp"
#include "desktop/convert.hpp"
#include "desktop/dialog_widget.hpp"
#include "desktop/file_chooser.hpp"
#include "desktop/file_dialog_widget.hpp"
#include "desktop/line_edit_widget.hpp"
#include "desktop/look.hpp"
#include "desktop/main_window.hpp"
#include "desktop/menu_widgets.hpp"
#include "desktop/midi_input.hpp"
#include "desktop/screen_kept_on.hpp"
#include "desktop/sound_output.hpp"
#include "scene/runtime.hpp"

#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <chrono>

using namespace godot;

namespace host {
namespace {

using Clock = std::chrono::steady_clock;
/// A window that opens minimised, or on another desktop, is not exposed at all.
constexpr int most_frames_to_appear = 30;

/// Makes or destroys the value, unless that is done already.
template <typename T, typename... Arguments>
void switch_to(bool on, std::optional<T>& value, Arguments&... arguments) {
    if (!on) {
        value.reset();
    } else if (!value) {
        // An existing value is left alone, so switching on twice neither restarts the device nor
        // takes the new arguments.
        value.emplace(arguments...);
    }
}

class DesktopPlatform : public Platform {
public:
    DesktopPlatform(std::unique_ptr<QApplication> application, const DisplayOptions& options)
        : application_(std::move(application)), options_(options) {
        frame_due_.setSingleShot(true);
        frame_due_.setTimerType(Qt::PreciseTimer);
        // The timer's only task is to end the event loop that wait_for_frame runs.
        frame_due_.callOnTimeout(&events_, &QEventLoop::quit);
    }

    void open(Runtime& runtime, Mixer& mixer) override {
        // Only the address is kept, for listen_to_midi, so the runtime has to outlive its use
        // there.
        devices_ = &runtime.input();
        window_.emplace(runtime, fonts_);
        widgets_.emplace(*window_);
        sound_.emplace(mixer);
    }

    void show_window(const Canvas& canvas) override {
        tint_look(canvas.background());
        window_->show_canvas(canvas);
        window_->show();
        window_->activateWindow();
        // Waiting a frame at a time lets Qt process the events that expose the window. The limit
        // keeps the start from hanging when that never happens.
        for (int frames = 0; frames < most_frames_to_appear && !window_->windowHandle()->isExposed();
             ++frames) {
            wait_for_frame();
        }
    }

    void close() override {
        screen_kept_on_.reset();
        midi_.reset();
        sound_.reset();
        window_.reset();
        widgets_.reset();
    }

    void wait_for_frame() override {
        const Clock::time_point now = Clock::now();
        // Counts from the planned time and not from now, so small delays don't add up. With a
        // frame time of 20 ms, a frame planned for 100 and reached at 105 is followed by one at
        // 120, after a wait of 15. If it is already 130, the plan restarts from there and missed
        // frames are not made up.
        next_frame_ = std::max(next_frame_ + frame_time, now);
        // Only the wait is rounded to whole milliseconds; next_frame_ stays exact, so the rounding
        // does not accumulate.
        frame_due_.start(std::chrono::round<std::chrono::milliseconds>(next_frame_ - now));
        events_.exec();
    }

    void present(const Canvas& canvas, bool changed) override {
        if (changed) {
            window_->show_canvas(canvas);
        }
    }

    bool save_screenshot(const std::filesystem::path& file) override {
        return window_->screenshot().save(QFile::decodeName(file.c_str()), "PNG");
    }

    FontMetrics font_metrics(const FontFace& face, int size) override {
        return fonts_.get(face, size).metrics();
    }

    float text_width(const FontFace& face, int size, const String& text) override {
        return fonts_.get(face, size).width(to_qt(text));
    }

    std::optional<Vector2i> image_size(const std::filesystem::path& file) override {
        const std::optional<QSize> size = picture_size(file);
        return size ? std::optional(Vector2i(size->width(), size->height())) : std::nullopt;
    }

    void set_window_title(const std::string& title) override {
        window_->setWindowTitle(QString::fromStdString(title));
    }

    void set_window_size(Vector2i size) override { window_->resize(size.x, size.y); }

    void set_window_position(Vector2i position) override {
        // setGeometry places the area within the window's frame, where QWidget::move would place
        // the frame itself. The size is passed on unchanged.
        window_->setGeometry({to_qt(position), window_->size()});
    }

    Vector2i window_position() override { return from_qt(window_->position()); }
    void keep_screen_on(bool enable) override { switch_to(enable, screen_kept_on_); }
    void set_cursor(Control::CursorShape shape) override { window_->set_cursor(shape); }
    void set_tooltip(const std::string& text) override { window_->set_tooltip(QString::fromStdString(text)); }

    bool has_native_file_dialog() override { return options_.native_file_dialogs; }

    void show_file_dialog(const NativeFileDialog& dialog, FileDialogDone done) override {
        file_chooser_ = open_file_chooser(*window_, dialog, std::move(done));
    }

    void close_file_dialog() override {
        // The user may have closed the dialog already, in which case the QPointer is null.
        if (file_chooser_) {
            file_chooser_->reject();
        }
    }

    /// The engine too falls back to its dummy driver when there is no device, after it has loaded the
    /// library.
    SoundDriver sound_driver() override { return {.name = sound_->driver_name(), .has_sound_library = true}; }

    void listen_to_midi(bool enable) override { switch_to(enable, midi_, *devices_); }

    void update_line_edit(LineEdit& node) override { widgets_->of<LineEditWidget>(node).follow(node); }
    void update_menu_bar(MenuBar& node) override { widgets_->of<MenuBarWidget>(node).follow(node); }
    void update_popup_menu(PopupMenu& node) override { widgets_->of<MenuWidget>(node).follow(node); }
    void update_dialog(AcceptDialog& node) override { widgets_->of<DialogWidget>(node).follow(node); }
    void update_file_dialog(godot::FileDialog& node) override {
        widgets_->of<FileDialogWidget>(node).follow(node);
    }
    // Takes the id and not the node, so the node itself is not needed.
    void remove_widget(uint64_t instance_id) override { widgets_->remove(instance_id); }

private:
    // Declared first and so destroyed last: Qt needs its application for as long as there are
    // widgets.
    std::unique_ptr<QApplication> application_;
    DisplayOptions options_;
    Fonts fonts_;
    QEventLoop events_;
    QTimer frame_due_;
    // Starts at the clock's epoch, so the first wait normally finds it long past and begins the
    // plan at the current time.
    Clock::time_point next_frame_;

    /// From `open` to `close`.
    InputDevices* devices_ = nullptr;
    std::optional<MainWindow> window_;
    std::optional<NodeWidgets> widgets_;
    std::optional<SoundOutput> sound_;
    std::optional<MidiInput> midi_;
    std::optional<ScreenKeptOn> screen_kept_on_;
    QPointer<QDialog> file_chooser_; ///< Null once it has closed.
};

} // namespace

std::unique_ptr<Platform> make_desktop_platform(const DisplayOptions& options) {
    std::unique_ptr<QApplication> application = start_application();
    // Null when start_application gave none, so the caller has to check before using the platform.
    return application ? std::make_unique<DesktopPlatform>(std::move(application), options) : nullptr;
}

} // namespace host
