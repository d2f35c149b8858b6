// The window: shows the canvas, its cursor and its tooltip, and tells the engine what the user does to it.
#pragma once

#include "desktop/input.hpp"
#include "desktop/renderer.hpp"

#include <QOpenGLWidget>
#include <QTimer>

#include <optional>

namespace host {

class MainWindow : public QOpenGLWidget {
public:
    MainWindow(Runtime& runtime, Fonts& fonts);
    ~MainWindow() override;

    /// Asks for a repaint. `canvas` must outlive the window.
    void show_canvas(const Canvas& canvas);
    /// The window with its widgets, and the menus, tooltip and dialogs that lie over it.
    QImage screenshot();

    void set_cursor(godot::Control::CursorShape shape);
    void set_tooltip(const QString& text);
    /// Of the area inside the frame, on the screen.
    QPoint position() const;
    /// Ends the drag in progress, as another window is about to take the pointer.
    void release_buttons() { input_.release_buttons(); }
    /// Tells the scene where the pointer has gone while another window had it.
    void find_pointer();

protected:
    bool event(QEvent* event) override;
    void initializeGL() override;
    void paintGL() override;

private:
    void follow_window_event(QEvent& event);
    void show_tooltip();
    void keep_tooltip_inside(QPoint pointer);

    Runtime& runtime_;
    Fonts& fonts_;
    Input input_;
    const Canvas* canvas_ = nullptr;
    std::optional<Renderer> renderer_;
    QString tooltip_;
    QTimer pointer_rests_;
};

} // namespace host
