// A `LineEdit` as Qt shows and edits it. Keys that Qt has no use for, Enter and Escape too, go on to the
// scene.
#pragma once

#include "desktop/node_widgets.hpp"
#include "scene/handle.hpp"

#include <godot_cpp/classes/line_edit.hpp>

#include <QLineEdit>

namespace host {

class LineEditWidget : public QLineEdit {
public:
    LineEditWidget(NodeWidgets& widgets, godot::LineEdit& node);

    void follow(const godot::LineEdit& node);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    /// The end of the selection that the caret is not at.
    int anchor() const;
    void follow_text(const godot::LineEdit& node);
    void report_edit();

    Handle<godot::LineEdit> node_;
};

} // namespace host
