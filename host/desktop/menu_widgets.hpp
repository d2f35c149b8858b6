// A `PopupMenu` and a `MenuBar` as Qt shows them. Either side may open or close a menu, and the other
// follows. Shortcuts are only shown here: the scene runs them, so that no key acts twice. A menu stays inside
// the window and shows the rows that the scene's menu shows: the wheel, and the arrow keys at either end,
// scroll it.
#pragma once

#include "desktop/node_widgets.hpp"
#include "scene/handle.hpp"

#include <godot_cpp/classes/menu_bar.hpp>
#include <godot_cpp/classes/popup_menu.hpp>

#include <QMenu>
#include <QMenuBar>

namespace host {

class MenuWidget : public QMenu {
public:
    MenuWidget(NodeWidgets& widgets, godot::PopupMenu& node);

    void follow(const godot::PopupMenu& node);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void follow_items(const godot::PopupMenu& node);
    void follow_item(QAction& action, const godot::PopupMenu& node, int32_t index);
    /// Shows the rows that the scene's menu shows, scrolled by `rows` first.
    void scroll(int32_t rows);
    void report_opening();
    void report_choice(int32_t index);
    /// Chooses the item if it is one that leaves the menu open, which Qt's menus never do.
    bool choose_in_place(QAction* action);

    NodeWidgets& widgets_;
    Handle<godot::PopupMenu> node_;
};

class MenuBarWidget : public QMenuBar {
public:
    MenuBarWidget(NodeWidgets& widgets, godot::MenuBar& node);

    void follow(const godot::MenuBar& node);

private:
    NodeWidgets& widgets_;
};

} // namespace host
