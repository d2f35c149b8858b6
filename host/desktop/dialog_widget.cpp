/*
 * Shows one AcceptDialog node as a window-modal Qt dialog and passes the user's answers back to
 * it. State flows one way in follow(), which copies texts, buttons and visibility from the node to
 * the widgets. Answers flow the other way through done() and the custom buttons' click handlers,
 * and they leave the dialog on screen. It disappears once the node has hidden itself and follow()
 * is called again.
 */
#include "desktop/dialog_widget.hpp"

#include "desktop/convert.hpp"
#include "desktop/main_window.hpp"
#include "scene/widgets.hpp"

#include <godot_cpp/classes/confirmation_dialog.hpp>

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace godot;

namespace host {

DialogWidget::DialogWidget(NodeWidgets& widgets, AcceptDialog& node)
    : QDialog(&widgets.window()), node_(&node), text_(new QLabel(this)) {
    setWindowModality(Qt::WindowModal);
    text_->setTextFormat(Qt::PlainText);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    buttons_ = new QDialogButtonBox(this);
    ok_ = buttons_->addButton(QDialogButtonBox::Ok);
    cancel_ = buttons_->addButton(QDialogButtonBox::Cancel);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    layout->addWidget(buttons_);
    // The dialog keeps to the layout's size hint, so it grows and shrinks as follow() changes the
    // texts, and the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void DialogWidget::follow(const AcceptDialog& node) {
    setWindowTitle(to_qt(node.get_title()));
    text_->setText(to_qt(node.get_text()));
    ok_->setText(to_qt(node.get_ok_button_text()));
    const auto* confirmation = Object::cast_to<ConfirmationDialog>(&node);
    cancel_->setVisible(confirmation != nullptr);
    if (confirmation) {
        cancel_->setText(to_qt(confirmation->get_cancel_button_text()));
    }
    follow_custom_buttons(node);
    const bool shows = node.is_visible() && node.is_inside_tree();
    if (shows && !isVisible()) {
        // Set again at each opening, so Enter means OK even if another button had the focus when
        // the dialog last closed.
        ok_->setDefault(true);
        ok_->setFocus();
        open();
    } else if (!shows && isVisible()) {
        hide();
        // Without a window manager, nobody else hands the keyboard back.
        parentWidget()->activateWindow();
    }
}

void DialogWidget::follow_custom_buttons(const AcceptDialog& node) {
    const std::vector<DialogButton> wanted = custom_buttons(node);
    for (size_t index = custom_.size(); index < wanted.size(); ++index) {
        // Qt orders a box's buttons by their roles: these go before OK and Cancel, or after them.
        const auto role = wanted[index].right ? QDialogButtonBox::HelpRole : QDialogButtonBox::ActionRole;
        QPushButton* button = buttons_->addButton(to_qt(wanted[index].text), role);
        // Push buttons in a QDialog are auto-default, so a focused one would otherwise take over
        // Enter from OK.
        button->setAutoDefault(false);
        // The handler outlives the local list of wanted buttons, so it captures its own copy of
        // the action.
        const godot::String action = wanted[index].action;
        connect(button, &QPushButton::clicked, this, [this, action] {
            if (AcceptDialog* dialog = node_.get()) {
                press_custom_button(*dialog, action);
            }
        });
        custom_.push_back(button);
    }
    for (size_t index = 0; index < custom_.size(); ++index) {
        custom_[index]->setText(to_qt(wanted[index].text));
    }
}

// Both accept() and reject() end here, as do Escape and the close button by way of reject(). The
// base method is deliberately not called: it would hide the dialog before the node has decided.
// Any result other than Accepted counts as a cancel.
void DialogWidget::done(int result) {
    if (AcceptDialog* node = node_.get()) {
        answer_dialog(*node, result == Accepted);
    }
}

} // namespace host
