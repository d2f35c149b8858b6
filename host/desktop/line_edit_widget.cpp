/*
 * Keeps a Qt line edit and a scene's `LineEdit` in step, in both directions. `follow` copies the
 * node's state into the widget with signals blocked. Qt's own edits, caret moves and selections
 * arrive at `report_edit`, which writes them back to the node. Both ways pass through the column
 * conversions, and the node is looked up through its handle before each use, since the widget may
 * outlast it.
 */
#include "desktop/line_edit_widget.hpp"

#include "desktop/convert.hpp"
#include "desktop/main_window.hpp"
#include "scene/widgets.hpp"

#include <QKeyEvent>

using namespace godot;

namespace host {
namespace {

// The engine's columns count code points, Qt's positions UTF-16 units.
int to_position(const String& text, int32_t column) {
    // A character outside the basic plane is one column but two units: with one at the start,
    // column 1 becomes position 2, and `to_column` turns 2 back into 1.
    return static_cast<int>(to_qt(text.substr(0, column)).size());
}

int32_t to_column(const QString& text, int position) {
    return static_cast<int32_t>(text.left(position).toUcs4().size());
}

} // namespace

LineEditWidget::LineEditWidget(NodeWidgets& widgets, LineEdit& node)
    : QLineEdit(&widgets.window()), node_(&node) {
    connect(this, &QLineEdit::textEdited, this, &LineEditWidget::report_edit);
    connect(this, &QLineEdit::cursorPositionChanged, this, &LineEditWidget::report_edit);
    connect(this, &QLineEdit::selectionChanged, this, &LineEditWidget::report_edit);
}

void LineEditWidget::follow(const LineEdit& node) {
    // Otherwise `setText` and `setSelection` would call `report_edit`, which would write a
    // half-updated state into the node.
    const QSignalBlocker no_echo(this);
    setGeometry(to_qt(node.get_global_rect()).toRect());
    setPlaceholderText(to_qt(node.get_placeholder()));
    if (node.is_editing()) {
        setFocus();
    } else if (window()->focusWidget() == this) {
        // Gives up the focus only if this widget has it, so that no other widget loses its own.
        window()->setFocus();
    }
    setVisible(node.is_visible_in_tree());
    follow_text(node);
}

// Leaves alone what is right already, which keeps Qt's undo history and a drag of the selection.
void LineEditWidget::follow_text(const LineEdit& node) {
    const String wanted = node.get_text();
    if (text() != to_qt(wanted)) {
        setText(to_qt(wanted));
    }
    const int32_t caret_column = node.get_caret_column();
    const int32_t from = node.get_selection_from_column();
    const int wanted_caret = to_position(wanted, caret_column);
    // With a selection from 2 to 5 and the caret at 2, the anchor is 5. The length below is then 2
    // - 5 = -3, and a negative length leaves Qt's cursor at the left end.
    const int wanted_anchor =
        to_position(wanted, caret_column == from ? node.get_selection_to_column() : from);
    if (wanted_caret != cursorPosition() || wanted_anchor != anchor()) {
        setSelection(wanted_anchor, wanted_caret - wanted_anchor);
    }
}

int LineEditWidget::anchor() const {
    if (!hasSelectedText()) {
        return cursorPosition();
    }
    return cursorPosition() == selectionStart() ? selectionEnd() : selectionStart();
}

void LineEditWidget::report_edit() {
    const int32_t caret = to_column(text(), cursorPosition());
    if (LineEdit* node = node_.get()) {
        edit_text(*node, from_qt(text()), caret);
    }
    // Asks the handle again, as the node may not have survived `edit_text`.
    if (LineEdit* node = node_.get(); node && hasSelectedText()) {
        node->select(to_column(text(), anchor()), caret);
    }
}

void LineEditWidget::keyPressEvent(QKeyEvent* event) {
    // Qt's focus follows the scene's only at the end of the frame.
    const LineEdit* node = node_.get();
    if (node && node->is_editing()) {
        QLineEdit::keyPressEvent(event);
    } else {
        event->ignore();
    }
}

void LineEditWidget::mousePressEvent(QMouseEvent* event) {
    // The node must be editing before keys arrive, or `keyPressEvent` would turn them away.
    if (LineEdit* node = node_.get()) {
        node->grab_focus();
        node->edit();
    }
    QLineEdit::mousePressEvent(event);
}

} // namespace host
