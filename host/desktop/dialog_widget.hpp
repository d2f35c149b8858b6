// An `AcceptDialog` as Qt shows it: a dialog over the window, which takes no input while it shows. Its
// buttons, Enter, Escape and its close button answer the node, which decides when it hides.
#pragma once

#include "desktop/node_widgets.hpp"
#include "scene/handle.hpp"

#include <godot_cpp/classes/accept_dialog.hpp>

#include <QDialog>

#include <vector>

class QDialogButtonBox;
class QLabel;
class QPushButton;

namespace host {

class DialogWidget : public QDialog {
public:
    DialogWidget(NodeWidgets& widgets, godot::AcceptDialog& node);

    void follow(const godot::AcceptDialog& node);

    /// Called by Qt for each answer, with `Accepted` for OK.
    void done(int result) override;

private:
    void follow_custom_buttons(const godot::AcceptDialog& node);

    Handle<godot::AcceptDialog> node_;
    QLabel* text_;
    QDialogButtonBox* buttons_;
    QPushButton* ok_;
    QPushButton* cancel_;
    /// Those that `AcceptDialog::add_button` added, in that order.
    std::vector<QPushButton*> custom_;
};

} // namespace host
