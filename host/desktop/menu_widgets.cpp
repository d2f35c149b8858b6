/*
 * Shows the scene's popup menus and menu bars as Qt menus, matching them by position: the action
 * at an index stands for the item at that index. `follow` brings a widget up to date with its
 * node, while opening, hiding and choosing in Qt are reported back to the node. Rows scrolled out
 * of sight stay as invisible actions, so the indexes hold. Submenus are widgets of their own,
 * obtained from `NodeWidgets` and attached to their action.
 */
#include "desktop/menu_widgets.hpp"

#include "desktop/convert.hpp"
#include "desktop/main_window.hpp"
#include "scene/key_names.hpp"
#include "scene/menus.hpp"
#include "scene/services.hpp"
#include "scene/widget_metrics.hpp"
#include "scene/widgets.hpp"

#include <godot_cpp/classes/shortcut.hpp>

#include <QActionGroup>
#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>

using namespace godot;

namespace host {
namespace {

/// Qt would underline the letter after an ampersand.
QString to_label(const String& text) {
    return to_qt(text).replace('&', "&&");
}

String shortcut_text(const PopupMenu& menu, int32_t index) {
    // A shortcut with a valid event wins over the accelerator. With neither, the text is empty.
    if (const Ref<Shortcut> shortcut = menu.get_item_shortcut(index);
        shortcut.is_valid() && shortcut->has_valid_event()) {
        return shortcut->get_as_text();
    }
    const Key accelerator = menu.get_item_accelerator(index);
    return accelerator == KEY_NONE ? String() : key_to_text(accelerator);
}

/// Adds or removes actions at the end. Those that stay are reused, so an open menu keeps its place.
template <typename OnAdded>
void resize_actions(QWidget& widget, qsizetype count, OnAdded on_added) {
    // `actions` is a copy, so removing from the widget does not shift the indexes. Going from 5
    // actions to 3 removes 3 and 4; going from 3 to 5 calls `on_added` with 3 and 4.
    const QList<QAction*> actions = widget.actions();
    for (qsizetype index = count; index < actions.size(); ++index) {
        widget.removeAction(actions[index]);
        // Deletion has to wait: `report_choice` can get here from within the action's own
        // `triggered` signal.
        actions[index]->deleteLater();
    }
    for (qsizetype index = actions.size(); index < count; ++index) {
        on_added(*widget.addAction(QString()), static_cast<int32_t>(index));
    }
}

/// Qt gives a round mark to the members of a group. In a group of its own, an item unchecks no other.
void set_round_mark(QAction& action, bool round) {
    if (round && !action.actionGroup()) {
        // The action owns its group, so the two go together.
        action.setActionGroup(new QActionGroup(&action));
    }
    if (QActionGroup* group = action.actionGroup()) {
        // `ExclusiveOptional` lets the only member be unchecked, which plain exclusivity would
        // refuse. An item that is no longer round keeps its group, with the policy off.
        group->setExclusionPolicy(round ? QActionGroup::ExclusionPolicy::ExclusiveOptional
                                        : QActionGroup::ExclusionPolicy::None);
    }
}

void set_submenu(QAction& action, NodeWidgets& widgets, PopupMenu* node) {
    QMenu* submenu = node ? &widgets.of<MenuWidget>(*node) : nullptr;
    if (action.menu() != submenu) {
        action.setMenu(submenu);
    }
}

} // namespace

MenuWidget::MenuWidget(NodeWidgets& widgets, PopupMenu& node)
    : QMenu(&widgets.window()), widgets_(widgets), node_(&node) {
    connect(this, &QMenu::aboutToShow, this, &MenuWidget::report_opening);
    // Runs however the menu closes: by a choice, by Escape, by a click elsewhere or by `follow`.
    connect(this, &QMenu::aboutToHide, this, [this] {
        if (PopupMenu* menu = node_.get()) {
            menu->hide();
        }
    });
}

void MenuWidget::follow(const PopupMenu& node) {
    // The items come first, so that Qt sizes and places the menu by its current rows. A menu that
    // is already open is not popped up again and stays where it is.
    follow_items(node);
    if (node.is_visible() && !isVisible()) {
        popup(widgets_.window().mapToGlobal(to_qt(node.get_position())));
    } else if (!node.is_visible()) {
        hide();
    }
}

void MenuWidget::follow_items(const PopupMenu& node) {
    resize_actions(*this, node.get_item_count(), [this](QAction& action, int32_t index) {
        // The captured index stays right because actions are added and removed only at the end.
        connect(&action, &QAction::triggered, this, [this, index] { report_choice(index); });
    });
    const int32_t first = services().menus.first_shown_row(node);
    const int32_t end = first + Menus::shown_rows(node);
    // With a first row of 4 and 10 rows shown, `end` is 14 and the rows 4 to 13 are visible.
    for (int32_t index = 0; QAction * action : actions()) {
        follow_item(*action, node, index);
        action->setVisible(index >= first && index < end);
        ++index;
    }
}

void MenuWidget::scroll(int32_t rows) {
    if (PopupMenu* node = node_.get()) {
        services().menus.scroll(*node, rows);
        follow_items(*node);
    }
}

void MenuWidget::follow_item(QAction& action, const PopupMenu& node, int32_t index) {
    const QString label = to_label(node.get_item_text(index));
    const QString shortcut = to_label(shortcut_text(node, index));
    // A separator with a text is a heading.
    const bool separates = node.is_item_separator(index);
    // Qt sets what follows the tab in the column for shortcuts.
    action.setText(shortcut.isEmpty() ? label : label + '\t' + shortcut);
    action.setSeparator(separates && label.isEmpty());
    action.setEnabled(!separates && !node.is_item_disabled(index));
    action.setCheckable(node.is_item_checkable(index));
    set_round_mark(action, node.is_item_radio_checkable(index));
    // This emits `toggled` but not `triggered`, so it does not come back as a choice.
    action.setChecked(node.is_item_checked(index));
    set_submenu(action, widgets_, node.get_item_submenu_node(index));
}

void MenuWidget::report_opening() {
    widgets_.window().release_buttons();
    // The node is already visible when `follow` opened the menu, and is popped up here only when
    // Qt did.
    if (PopupMenu* node = node_.get(); node && !node->is_visible()) {
        node->popup();
    }
    // Reads the items after `popup()`, so that changes made to them during that call are shown.
    // The handle is asked again, as the node may be gone by then.
    if (const PopupMenu* node = node_.get()) {
        follow_items(*node);
    }
}

void MenuWidget::report_choice(int32_t index) {
    // The scene has not heard of the pointer while the menu had it, so it learns the position
    // before it handles the choice.
    widgets_.window().find_pointer();
    // The scene may have removed items since the action was made, so the index is checked against
    // the current count.
    if (PopupMenu* node = node_.get(); node && index < node->get_item_count()) {
        // Qt has toggled the mark, which is for the scene to do.
        follow_items(*node);
        choose_item(*node, index);
    }
}

bool MenuWidget::choose_in_place(QAction* action) {
    const PopupMenu* node = node_.get();
    const bool stays =
        node && action && action->isEnabled() && !action->menu() && !closes_on(*node, action->isCheckable());
    if (stays) {
        // Ends in `report_choice`, as a choice by Qt would. The callers then keep the event from
        // `QMenu`, which would close the menu; on false they pass it on.
        action->trigger();
    }
    return stays;
}

void MenuWidget::keyPressEvent(QKeyEvent* event) {
    // Qt moves only among the rows it shows.
    QList<QAction*> shown = actions();
    shown.removeIf([](const QAction* action) { return !action->isVisible(); });
    // Scrolls before Qt sees the key. With rows 4 to 13 shown and 13 active, Down first brings row
    // 14 into view, and `QMenu` can then step onto it.
    if (!shown.isEmpty() && event->key() == Qt::Key_Down && activeAction() == shown.back()) {
        scroll(1);
    } else if (!shown.isEmpty() && event->key() == Qt::Key_Up && activeAction() == shown.front()) {
        scroll(-1);
    }
    const bool chooses = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (!chooses || !choose_in_place(activeAction())) {
        QMenu::keyPressEvent(event);
    }
}

void MenuWidget::mouseReleaseEvent(QMouseEvent* event) {
    QAction* action = actionAt(event->position().toPoint());
    // A release over anything but the active item is left to Qt.
    if (action != activeAction() || !choose_in_place(action)) {
        QMenu::mouseReleaseEvent(event);
    }
}

void MenuWidget::wheelEvent(QWheelEvent* event) {
    constexpr int eighths_of_a_degree_per_step = 15 * 8; // as Qt counts a wheel's turn
    // Qt counts a turn away from the user as positive, hence the minus: a full step of 120 scrolls
    // `menu_rows_per_wheel_step` rows towards the first.
    scroll(-event->angleDelta().y() * menu_rows_per_wheel_step / eighths_of_a_degree_per_step);
    event->accept();
}

void MenuWidget::showEvent(QShowEvent* event) {
    // Qt keeps a menu inside the screen; the engine keeps it inside the window.
    const QWidget& window = widgets_.window();
    const QRect inside(window.mapToGlobal(QPoint()), window.size());
    QRect placed = geometry();
    // Left and top are corrected last, so a menu larger than the window keeps its top left corner
    // in view. If the window spans 0 to 999, a menu 300 wide at 800 has its right edge at 1099; it
    // moves to 999, and the left edge to 700.
    placed.moveRight(std::min(placed.right(), inside.right()));
    placed.moveBottom(std::min(placed.bottom(), inside.bottom()));
    placed.moveLeft(std::max(placed.left(), inside.left()));
    placed.moveTop(std::max(placed.top(), inside.top()));
    move(placed.topLeft());
    QMenu::showEvent(event);
}

MenuBarWidget::MenuBarWidget(NodeWidgets& widgets, MenuBar&)
    : QMenuBar(&widgets.window()), widgets_(widgets) {
    setNativeMenuBar(false);
    // Without a cursor of its own, the bar would take on the one that the scene sets for the
    // window.
    setCursor(Qt::ArrowCursor);
    // Mouse events that the bar ignores would otherwise go on to the window, and from there to the
    // scene.
    setAttribute(Qt::WA_NoMousePropagation);
}

void MenuBarWidget::follow(const MenuBar& node) {
    // New actions need no connection, as a bar's entries only open their menus.
    resize_actions(*this, node.get_menu_count(), [](QAction&, int32_t) {});
    for (int32_t index = 0; QAction * action : actions()) {
        action->setText(to_label(node.get_menu_title(index)));
        // The index advances here, after its last use in the round.
        set_submenu(*action, widgets_, node.get_menu_popup(index++));
    }
    const QRect rect = to_qt(node.get_global_rect()).toRect();
    move(rect.topLeft());
    // Left to itself, a bar stretches across its window and takes the pointer from all that lies there.
    setFixedSize(rect.size().expandedTo(sizeHint()));
    setVisible(node.is_visible_in_tree());
}

} // namespace host
