#include "desktop/main_window.hpp"

#include "desktop/convert.hpp"
#include "scene/runtime.hpp"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

using namespace godot;

namespace host {
namespace {

constexpr std::chrono::milliseconds tooltip_delay(500);

/// In the order of `Control::CursorShape`.
constexpr Qt::CursorShape cursors[] = {
    Qt::ArrowCursor,   Qt::IBeamCursor,      Qt::PointingHandCursor, Qt::CrossCursor,     Qt::WaitCursor,
    Qt::BusyCursor,    Qt::ClosedHandCursor, Qt::DragCopyCursor,     Qt::ForbiddenCursor, Qt::SizeVerCursor,
    Qt::SizeHorCursor, Qt::SizeBDiagCursor,  Qt::SizeFDiagCursor,    Qt::SizeAllCursor,   Qt::SplitVCursor,
    Qt::SplitHCursor,  Qt::WhatsThisCursor,
};
static_assert(std::size(cursors) == Control::CURSOR_HELP + 1);

/// Back to front, near enough: a submenu or a question belongs to the window it lies over.
QWidgetList windows_over(const QWidget& window) {
    QWidgetList windows = window.findChildren<QWidget*>();
    windows.removeIf([](const QWidget* widget) { return !widget->isWindow() || !widget->isVisible(); });
    std::stable_partition(windows.begin(), windows.end(),
                          [](const QWidget* widget) { return widget != QApplication::activePopupWidget(); });
    return windows;
}

} // namespace

MainWindow::MainWindow(Runtime& runtime, Fonts& fonts)
    : runtime_(runtime), fonts_(fonts), input_(runtime.input()) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    pointer_rests_.setSingleShot(true);
    pointer_rests_.setInterval(tooltip_delay);
    pointer_rests_.callOnTimeout(this, &MainWindow::show_tooltip);
}

MainWindow::~MainWindow() {
    makeCurrent();
    renderer_.reset();
}

void MainWindow::show_canvas(const Canvas& canvas) {
    canvas_ = &canvas;
    update();
}

void MainWindow::initializeGL() {
    renderer_.emplace(fonts_);
}

void MainWindow::paintGL() {
    if (canvas_) {
        renderer_->draw(*canvas_, size() * devicePixelRatio(), devicePixelRatio());
    }
}

QImage MainWindow::screenshot() {
    QImage image = grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&image);
    for (QWidget* window : windows_over(*this)) {
        painter.drawPixmap(mapFromGlobal(window->geometry().topLeft()), window->grab());
    }
    painter.end();
    return image;
}

void MainWindow::set_cursor(Control::CursorShape shape) {
    setCursor(static_cast<size_t>(shape) < std::size(cursors) ? cursors[shape] : Qt::ArrowCursor);
}

void MainWindow::set_tooltip(const QString& text) {
    tooltip_ = text;
    QToolTip::hideText();
    pointer_rests_.start();
}

void MainWindow::show_tooltip() {
    const QPoint pointer = to_qt(Vector2i(runtime_.root().get_mouse_position()));
    if (!tooltip_.isEmpty() && !childAt(pointer)) {
        // Qt would take any text that looks like markup for markup.
        QToolTip::showText(mapToGlobal(pointer),
                           "<p style='white-space: pre'>" + tooltip_.toHtmlEscaped() + "</p>", this);
        keep_tooltip_inside(pointer);
    }
}

/// Qt keeps a tooltip inside the screen. The engine keeps it inside the window: moved left from the right
/// edge, and above the pointer when there is no room below.
void MainWindow::keep_tooltip_inside(QPoint pointer) {
    for (QWidget* tip : findChildren<QWidget*>()) {
        if (!tip->isVisible() || tip->windowType() != Qt::ToolTip) {
            continue;
        }
        const QRect inside(mapToGlobal(QPoint()), size());
        QRect placed = tip->geometry();
        if (placed.bottom() > inside.bottom()) {
            placed.moveBottom(mapToGlobal(pointer).y() - 1);
        }
        placed.moveRight(std::min(placed.right(), inside.right()));
        placed.moveLeft(std::max(placed.left(), inside.left()));
        placed.moveTop(std::max(placed.top(), inside.top()));
        tip->move(placed.topLeft());
    }
}

// A window that is being dragged moves some time after it was told to. Its position has to be the one that
// the pointer's was measured from, or the drag shakes.
QPoint MainWindow::position() const {
    return input_.dragged_window_position().value_or(geometry().topLeft());
}

void MainWindow::find_pointer() {
    input_.move_pointer(mapFromGlobal(QCursor::pos()));
}

bool MainWindow::event(QEvent* event) {
    if (event->type() == QEvent::Close) {
        runtime_.window_close_requested();
        event->ignore();
        return true;
    }
    follow_window_event(*event);
    if (input_.take(*event)) {
        event->accept();
        return true;
    }
    return QOpenGLWidget::event(event);
}

void MainWindow::follow_window_event(QEvent& event) {
    switch (event.type()) {
    case QEvent::Resize:
        runtime_.window_resized({width(), height()});
        break;
    case QEvent::WindowActivate:
        runtime_.window_focus_changed(true);
        break;
    case QEvent::WindowDeactivate:
        input_.release_buttons();
        runtime_.window_focus_changed(false);
        break;
    case QEvent::WindowBlocked:
        input_.release_buttons();
        runtime_.pointer_left_window();
        break;
    case QEvent::Leave:
        runtime_.pointer_left_window();
        break;
    case QEvent::MouseMove:
        if (!QToolTip::isVisible()) {
            pointer_rests_.start();
        }
        break;
    default:
        break;
    }
}

} // namespace host
