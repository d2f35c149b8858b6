// Passes Qt's pointer, gesture and key events on as the engine's.
#pragma once

#include "scene/input_devices.hpp"

#include <QPoint>
#include <Qt>

#include <optional>
#include <utility>

class QEvent;
class QKeyEvent;
class QMouseEvent;
class QNativeGestureEvent;
class QSinglePointEvent;
class QWheelEvent;

namespace host {

class Input {
public:
    explicit Input(InputDevices& devices) : devices_(devices) {}

    /// False when `event` is no input. Positions are taken to be the window's.
    bool take(const QEvent& event);
    void move_pointer(QPointF position);
    /// For when the real releases will go elsewhere. Should they arrive after all, they are dropped.
    void release_buttons();
    /// While a button is held: where the window was on the screen when the pointer last reported.
    std::optional<QPoint> dragged_window_position() const;

private:
    void follow_pointer(const QSinglePointEvent& event);
    void take_button(const QMouseEvent& event);
    void take_wheel(const QWheelEvent& event);
    void take_gesture(const QNativeGestureEvent& event);
    void take_key(const QKeyEvent& event);
    void pan(QPointF pixels);

    InputDevices& devices_;
    Qt::MouseButtons held_;
    std::optional<QPointF> pointer_;
    QPoint window_position_;
    /// Its key and its time.
    std::pair<int, quint64> last_release_;
};

} // namespace host
