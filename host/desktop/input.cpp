/*
 * Translates Qt's mouse, wheel, touchpad and keyboard events into calls on devices_ with the
 * engine's codes. take() is the entry: it updates the modifiers, then passes the event to the
 * method for its type. Pointer events first go through follow_pointer(), so a press, a wheel step
 * or a gesture happens at the position its event tells. held_ records the buttons reported as
 * pressed, which keeps presses and releases paired even when release_buttons() steps in between.
 */
#include "desktop/input.hpp"

#include "desktop/convert.hpp"

#include <QGuiApplication>
#include <QKeyEvent>

#include <cmath>
#include <utility>

using namespace godot;

namespace host {
namespace {

constexpr qreal pixels_per_pan_unit = 20;

constexpr std::pair<Qt::MouseButton, MouseButton> buttons[] = {
    {Qt::LeftButton, MOUSE_BUTTON_LEFT},        {Qt::RightButton, MOUSE_BUTTON_RIGHT},
    {Qt::MiddleButton, MOUSE_BUTTON_MIDDLE},    {Qt::BackButton, MOUSE_BUTTON_XBUTTON1},
    {Qt::ForwardButton, MOUSE_BUTTON_XBUTTON2},
};

constexpr std::pair<Qt::KeyboardModifier, KeyModifierMask> modifiers[] = {
    {Qt::ShiftModifier, KEY_MASK_SHIFT},
    {Qt::ControlModifier, KEY_MASK_CTRL},
    {Qt::AltModifier, KEY_MASK_ALT},
    {Qt::MetaModifier, KEY_MASK_META},
};

/// Keys that follow each other in Qt's numbering and in the engine's.
struct KeyRange {
    Qt::Key first;
    Qt::Key last;
    Key first_code;
};

constexpr KeyRange keypad_keys[] = {
    {Qt::Key_0, Qt::Key_9, KEY_KP_0},
    {Qt::Key_Asterisk, Qt::Key_Asterisk, KEY_KP_MULTIPLY},
    {Qt::Key_Slash, Qt::Key_Slash, KEY_KP_DIVIDE},
    {Qt::Key_Minus, Qt::Key_Minus, KEY_KP_SUBTRACT},
    {Qt::Key_Period, Qt::Key_Period, KEY_KP_PERIOD},
    {Qt::Key_Plus, Qt::Key_Plus, KEY_KP_ADD},
};

constexpr KeyRange special_keys[] = {
    {Qt::Key_Escape, Qt::Key_Clear, KEY_ESCAPE},    {Qt::Key_Home, Qt::Key_PageDown, KEY_HOME},
    {Qt::Key_Shift, Qt::Key_ScrollLock, KEY_SHIFT}, {Qt::Key_F1, Qt::Key_F12, KEY_F1},
    {Qt::Key_Menu, Qt::Key_Menu, KEY_MENU},
};

// Both ends of a range belong to it, and a key keeps its distance from the first one: Key_3 is 3
// after Key_0 and so becomes the code 3 after KEY_KP_0.
std::optional<Key> find_key(std::span<const KeyRange> ranges, int key) {
    for (const KeyRange& range : ranges) {
        if (key >= range.first && key <= range.last) {
            return static_cast<Key>(range.first_code + (key - range.first));
        }
    }
    return std::nullopt;
}

// Qt reports Shift+Tab as a key of its own, Backtab, which is turned back into Tab here; the
// modifiers tell of Shift separately.
Key key_code(const QKeyEvent& event) {
    const int key = event.key() == Qt::Key_Backtab ? Qt::Key_Tab : event.key();
    // Both number a key that types something by its capital letter.
    const bool types = key > 0 && key <= QChar::LastValidCodePoint;
    const Key code = find_key(special_keys, key).value_or(types ? static_cast<Key>(key) : KEY_UNKNOWN);
    // The keypad's table comes first for keypad keys, as Qt gives its digits the same numbers as
    // the main row's. Keys missing from that table, such as the keypad's Enter, keep their
    // ordinary code.
    return event.modifiers() & Qt::KeypadModifier ? find_key(keypad_keys, key).value_or(code) : code;
}

// Returns the first character of the event's text, or 0 if there is none or it isn't printable, as
// for Enter or Escape. Working in UTF-32 keeps a character whole that takes two units in a
// QString.
char32_t typed_character(const QKeyEvent& event) {
    const std::u32string text = event.text().toStdU32String();
    return !text.empty() && QChar::isPrint(text[0]) ? text[0] : 0;
}

int64_t modifier_mask(const QInputEvent& event) {
    int64_t mask = 0;
    for (const auto& [modifier, bit] : modifiers) {
        mask |= event.modifiers() & modifier ? static_cast<int64_t>(bit) : 0;
    }
    return mask;
}

} // namespace

// Returns whether the event was one of the kinds handled here.
bool Input::take(const QEvent& event) {
    if (event.isInputEvent()) {
        // Comes before the event itself is handled, so that a press or a key already finds the
        // modifiers it was made with.
        devices_.set_modifiers(modifier_mask(static_cast<const QInputEvent&>(event)));
    }
    switch (event.type()) {
    case QEvent::MouseMove:
        follow_pointer(static_cast<const QMouseEvent&>(event));
        return true;
    case QEvent::MouseButtonPress:
    // Qt sends this in place of the second press of a double click, so it has to count as a press.
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        take_button(static_cast<const QMouseEvent&>(event));
        return true;
    case QEvent::Wheel:
        take_wheel(static_cast<const QWheelEvent&>(event));
        return true;
    case QEvent::NativeGesture:
        take_gesture(static_cast<const QNativeGestureEvent&>(event));
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        take_key(static_cast<const QKeyEvent&>(event));
        return true;
    default:
        return false;
    }
}

void Input::move_pointer(QPointF position) {
    pointer_ = position;
    devices_.move(from_qt(position));
}

void Input::release_buttons() {
    // Emptied up front, so a second call releases nothing, and a release that Qt still delivers
    // for one of these buttons is ignored by take_button().
    const Qt::MouseButtons held = std::exchange(held_, {});
    for (const auto& [button, index] : buttons) {
        if (held & button) {
            devices_.release(index);
        }
    }
}

std::optional<QPoint> Input::dragged_window_position() const {
    return held_ ? std::optional(window_position_) : std::nullopt;
}

void Input::follow_pointer(const QSinglePointEvent& event) {
    // An event at (500, 300) on the screen and (20, 10) in the window puts the window's corner at
    // (480, 290).
    window_position_ = (event.globalPosition() - event.position()).toPoint();
    // Move events are always passed on; others only if they bring a new position, so a click in
    // place causes no extra movement.
    if (event.type() == QEvent::MouseMove || pointer_ != event.position()) {
        move_pointer(event.position());
    }
}

void Input::take_button(const QMouseEvent& event) {
    follow_pointer(event);
    const bool pressed = event.type() != QEvent::MouseButtonRelease;
    for (const auto& [button, index] : buttons) {
        if (button != event.button()) {
            continue;
        }
        // Covers an ordinary release, and also a press of a button that is still held: it is
        // released first, so devices_ gets no two presses in a row. A release of a button that
        // isn't held does nothing.
        if (held_ & button) {
            held_.setFlag(button, false);
            devices_.release(index);
        }
        if (pressed) {
            held_.setFlag(button);
            devices_.press(index, event.type() == QEvent::MouseButtonDblClick);
        }
    }
}

// Touchpad scrolling becomes a pan and ends there; a wheel's movement becomes steps of the
// engine's wheel buttons.
void Input::take_wheel(const QWheelEvent& event) {
    follow_pointer(event);
    // Only fingers on a touchpad have phases. Any other distance in pixels is a driver's guess.
    if (event.phase() != Qt::NoScrollPhase) {
        pan(event.pixelDelta());
        return;
    }
    // On X11, Qt turns the wheel sideways while Alt is held.
    const bool turned = event.modifiers() & Qt::AltModifier && QGuiApplication::platformName() == "xcb";
    // Swapping the two axes makes the wheel vertical again.
    const QPointF angle = turned ? event.angleDelta().transposed() : event.angleDelta();
    // One notch is 120 units of angle, so a delta of -240 gives two notches down, and a fine
    // wheel's 30 gives a quarter of a notch up. The sign chooses the button and the size is passed
    // on as the amount.
    const Vector2 notches = from_qt(angle / QWheelEvent::DefaultDeltasPerStep);
    if (notches.y != 0) {
        devices_.wheel(notches.y > 0 ? MOUSE_BUTTON_WHEEL_UP : MOUSE_BUTTON_WHEEL_DOWN, std::abs(notches.y));
    }
    if (notches.x != 0) {
        devices_.wheel(notches.x > 0 ? MOUSE_BUTTON_WHEEL_LEFT : MOUSE_BUTTON_WHEEL_RIGHT,
                       std::abs(notches.x));
    }
}

void Input::take_gesture(const QNativeGestureEvent& event) {
    follow_pointer(event);
    if (event.gestureType() == Qt::ZoomNativeGesture) {
        // Qt tells the change in scale, while devices_ takes a factor: a value of 0.1 becomes 1.1.
        devices_.magnify(static_cast<float>(1 + event.value()));
    } else if (event.gestureType() == Qt::PanNativeGesture) {
        pan(event.delta());
    }
}

/// Qt tells how far the content moves, the engine how far the view does.
void Input::pan(QPointF pixels) {
    if (!pixels.isNull()) {
        // Content moving 40 pixels down is a pan of 40 / 20 = 2 units up for the view, hence the
        // minus sign.
        devices_.pan(from_qt(-pixels / pixels_per_pan_unit));
    }
}

// Passes on each press, marked as a repeat or not, but drops releases that Qt knows to be part of
// a repeat, so a held key stays down.
void Input::take_key(const QKeyEvent& event) {
    // X11 repeats a key as a release and a press at the same instant. On a busy machine Qt misses some pairs.
    const std::pair stroke(event.key(), event.timestamp());
    if (event.type() == QEvent::KeyPress) {
        // The second test catches the missed pairs: a press with the same key and timestamp as the
        // last release is a repeat, though Qt doesn't say so. That release has by then gone out as
        // a real one.
        const bool repeats = event.isAutoRepeat() || stroke == last_release_;
        devices_.key_down(key_code(event), typed_character(event), repeats);
    } else if (!event.isAutoRepeat()) {
        last_release_ = stroke;
        devices_.key_up(key_code(event));
    }
}

} // namespace host
