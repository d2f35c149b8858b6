// Line edits, menus, tooltips, file dialogs and the engine's dialogs: Qt's widgets, worked by hand, and what
// the scene makes of it.

#include "desktop.hpp"
#include "scene/services.hpp"

#include <godot_cpp/classes/confirmation_dialog.hpp>
#include <godot_cpp/classes/file_dialog.hpp>
#include <godot_cpp/classes/line_edit.hpp>
#include <godot_cpp/classes/menu_bar.hpp>
#include <godot_cpp/classes/popup_menu.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextDocumentFragment>
#include <QToolTip>

using namespace godot;

namespace {

class Widgets : public DesktopTest {
protected:
    // The listener hears the chosen item's id as text, such as "10". The parent may be the scene,
    // a menu bar or another menu.
    PopupMenu* menu(Node* parent) {
        PopupMenu* made = add<PopupMenu>(parent);
        made->connect("id_pressed", callable_mp(listener, &Listener::hear));
        return made;
    }

    /// Waits for a window of that class to take the keyboard.
    bool is_active(const char* qt_class) {
        // No window may be active for a moment while the focus moves, hence the check for null.
        // inherits() also accepts classes derived from the one named.
        return eventually(
            [&] { return QApplication::activeWindow() && QApplication::activeWindow()->inherits(qt_class); });
    }

    // Both sides have to agree, the scene's node and Qt's popup. The sync then lets the X server
    // catch up, so that input sent next finds the menu there.
    bool opens(const PopupMenu* node) {
        const bool opened =
            eventually([&] { return node->is_visible() && QApplication::activePopupWidget(); });
        QApplication::sync();
        return opened;
    }

    void show_dialog(DisplayServer::FileDialogMode mode) {
        PackedStringArray filters;
        filters.push_back("*.midi,*.mid;MIDI");
        // The answer comes to the listener later as a list of paths, which is empty, "[]", when
        // the dialog is cancelled.
        DisplayServer::get_singleton()->file_dialog_show("Choose", path("user").c_str(), "", false, mode,
                                                         filters,
                                                         callable_mp(listener, &Listener::hear_dialog));
        ASSERT_TRUE(is_active("QFileDialog"));
    }
};

TEST_F(Widgets, LineEditTakesTypingAndKeepsItsKeys) {
    LineEdit* field = add<LineEdit>(listener);
    field->connect("text_submitted", callable_mp(listener, &Listener::hear));
    field->set_text(String::utf8("🠉 old"));
    field->grab_focus();
    // The arrow counts as one character here though Qt's strings store it as two units, so 2 is
    // where "old" begins.
    field->select(2);
    pass_time();

    // Typing replaces the selected "old" with "new". Left and shift+Left select the e, which is
    // cut and then pasted at the end: "nw" and "e" make "nwe".
    xdotool("key n e w Left shift+Left ctrl+x End ctrl+v Return");
    // The submitted text is all the scene hears: the keys typed into the field don't reach the
    // listener, and Return ends the editing.
    EXPECT_EQ(heard_until("🠉 nwe"), Lines{"🠉 nwe"});
    EXPECT_FALSE(field->is_editing());

    xdotool("mousemove 5 15 click 1");
    EXPECT_TRUE(eventually([&] { return field->is_editing(); }));
    xdotool("key Escape");
    EXPECT_TRUE(eventually([&] { return !field->is_editing(); }));

    field->queue_free();
    listener->grab_focus();
    // queue_free() is deferred, so time has to pass before the field is gone. The click at the
    // same place then reaches the listener.
    pass_time();
    xdotool("click 1 key x");
    EXPECT_EQ(heard_until("X"), (Lines{"press 1 (5, 15)", "release 1 (5, 15)", "X"}));
}

TEST_F(Widgets, MenuBarRunsEachChoiceAndShortcutOnce) {
    MenuBar* bar = add<MenuBar>(&runtime->root());
    PopupMenu* file = menu(bar);
    file->set_name("File");
    file->add_item("Save & quit", 10, static_cast<Key>(int64_t{KEY_S} | KEY_MASK_CTRL));
    file->add_separator();
    file->add_item("Never", 11);
    // A negative index counts from the end, so this disables "Never", the last item so far. It has
    // to come before the submenu is added.
    file->set_item_disabled(-1, true);
    PopupMenu* recent = menu(file);
    recent->add_radio_check_item("First", 20);
    file->add_submenu_node_item("Recent", recent);
    pass_time();

    // Alt on its own must not move the keyboard to the menu bar, or ctrl+s and the click would go
    // astray. The shortcut is heard as a key and runs its item just once, and the click beside the
    // only menu goes to the scene.
    xdotool("key alt ctrl+s mousemove 300 10 click 1");
    EXPECT_EQ(heard_until("release 1 (300, 10)"),
              (Lines{"Ctrl+S", "10", "press 1 (300, 10)", "release 1 (300, 10)"}));

    const QImage closed = screenshot();
    xdotool("mousemove 15 15 click 1");
    ASSERT_TRUE(opens(file));
    // Qt takes a single ampersand as the mark of an access key, so the one in the name is doubled.
    // The text after the tab is shown as the shortcut.
    EXPECT_EQ(QApplication::activePopupWidget()->actions()[0]->text(), "Save && quit\tCtrl+S");
    // The open menu covers this point, so a screenshot includes popups too.
    EXPECT_NE(screenshot().pixel(100, 60), closed.pixel(100, 60));

    // The first Down reaches "Save & quit". The second passes the separator and the disabled item
    // and lands on "Recent", which Right opens.
    xdotool("key Down Down Right Return");
    EXPECT_EQ(heard_until("20"), Lines{"20"});
    // Choosing closes both menus but ticks nothing: a radio item's mark is left to whoever hears
    // the choice.
    EXPECT_FALSE(file->is_visible() || recent->is_visible() || recent->is_item_checked(0));
    xdotool("key End");
    // With the menus closed, keys reach the scene again.
    EXPECT_EQ(heard_until("End"), Lines{"End"});
}

TEST_F(Widgets, PopUpEndsThePressThatOpenedItAndMayStayOpen) {
    PopupMenu* lanes = menu(listener);
    lanes->add_check_item("Pitch", 1);
    lanes->set_hide_on_checkable_item_selection(false);
    xdotool("mousemove 50 60 mousedown 1");
    heard_until("press 1 (50, 60)");
    // The button is still down. Qt's popup takes the pointer from here on, so the scene gets its
    // release at the place of the press, and the real mouseup below must not add another.
    lanes->popup(Rect2i(100, 100, 0, 0));
    ASSERT_TRUE(opens(lanes));

    xdotool("mouseup 1 mousemove 130 112 mousemove 132 115 click 1");
    EXPECT_EQ(heard_until("1"), (Lines{"release 1 (50, 60)", "1"}));
    // This item can be ticked, and hiding on such a choice was turned off above, so only Escape
    // closes the menu.
    EXPECT_TRUE(lanes->is_visible());

    xdotool("key Escape");
    EXPECT_TRUE(eventually([&] { return !lanes->is_visible(); }));
}

TEST_F(Widgets, TooltipShowsItsLinesAsPlainText) {
    listener->set_tooltip_text("<b>Draw</b>\nClick");
    xdotool("mousemove 50 60");
    ASSERT_TRUE(eventually(QToolTip::isVisible));
    // Qt would read the tags as markup. Turning the tooltip's HTML back into plain text has to
    // give the original, tags and line break included.
    EXPECT_EQ(QTextDocumentFragment::fromHtml(QToolTip::text()).toPlainText(), "<b>Draw</b>\nClick");
}

TEST_F(Widgets, LongMenuStaysInsideTheWindowAndScrollsToItsLastItem) {
    constexpr int32_t count = 200;
    PopupMenu* presets = menu(listener);
    for (int32_t id = 0; id < count; ++id) {
        presets->add_radio_check_item("Preset " + String::num_int64(id), id);
    }
    presets->popup(Rect2i(100, 300, 0, 0));
    ASSERT_TRUE(opens(presets));
    const auto* shown = qobject_cast<const QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(shown);
    // In screen coordinates, as the geometry of a popup is.
    const QRect inside(window->mapToGlobal(QPoint()), window->size());
    EXPECT_TRUE(inside.contains(shown->geometry())) << "the menu lies within the window";

    const QPoint middle = shown->geometry().center() - inside.topLeft();
    // One step of the wheel for each item, with the pointer kept over the menu, is enough to get
    // from the first to the last.
    xdotool("mousemove " + std::to_string(middle.x()) + " " + std::to_string(middle.y()) +
            " click --repeat " + std::to_string(count) + " --delay 1 5");
    QAction* last = shown->actions().back();
    ASSERT_TRUE(eventually([&] { return last->isVisible(); }));
    EXPECT_TRUE(inside.contains(shown->geometry()));
    // The row must be where Qt says it is on the server as well, before the click is sent there.
    QApplication::sync();
    const QPoint row = shown->mapToGlobal(shown->actionGeometry(last).center()) - inside.topLeft();
    xdotool("mousemove " + std::to_string(row.x()) + " " + std::to_string(row.y()) + " click 1");
    // The ids start at 0, so the last of 200 is 199.
    EXPECT_EQ(heard_until("199"), Lines{"199"});
}

TEST_F(Widgets, TooltipNearAnEdgeLiesInsideTheWindow) {
    listener->set_tooltip_text("Global Tempo: Click to change, or drag up and down");
    const QRect inside(window->mapToGlobal(QPoint()), window->size());
    // Three pixels from the right edge, then three from both the right and the bottom, where a
    // tooltip placed beside the pointer would stick out.
    for (const QPoint corner :
         {QPoint(inside.width() - 3, 60), QPoint(inside.width() - 3, inside.height() - 3)}) {
        xdotool("mousemove " + std::to_string(corner.x()) + " " + std::to_string(corner.y()));
        ASSERT_TRUE(eventually(QToolTip::isVisible));
        QWidget* tip = nullptr;
        for (QWidget* widget : window->findChildren<QWidget*>()) {
            // The tooltip is a window of its own, yet found among the window's children. Hidden
            // ones and other kinds of window are passed over.
            tip = widget->isVisible() && widget->windowType() == Qt::ToolTip ? widget : tip;
        }
        ASSERT_TRUE(tip);
        EXPECT_TRUE(inside.contains(tip->geometry())) << corner.x() << ", " << corner.y();
        // The old tooltip has to be gone before the next round, or the wait there would be
        // satisfied by it.
        QToolTip::hideText();
        ASSERT_TRUE(eventually([] { return !QToolTip::isVisible(); }));
    }
}

TEST_F(Widgets, FileDialogAnswersAndAsksBeforeReplacing) {
    show_dialog(DisplayServer::FILE_DIALOG_MODE_OPEN_FILE);
    xdotool("key Escape");
    EXPECT_EQ(heard_until("[]"), Lines{"[]"});

    folder.write_file("user/a.mid", "");
    show_dialog(DisplayServer::FILE_DIALOG_MODE_SAVE_FILE);
    xdotool("key x BackSpace a Return");
    // The typed name is "a", and only "a.mid" exists. The question must come all the same, and
    // until it is answered the listener hears nothing.
    ASSERT_TRUE(is_active("QMessageBox")) << "the caller may add the suffix";
    EXPECT_THAT(listener->heard, testing::IsEmpty());
    // Alt+y presses Yes. The answer is the name as typed, without a suffix.
    xdotool("key alt+y");
    const std::string chosen = "[\"" + path("user/a") + "\"]";
    EXPECT_EQ(heard_until(chosen), Lines{chosen});
    // The keyboard has to come back to the main window once the dialog is done.
    EXPECT_TRUE(eventually([this] { return window->isActiveWindow(); }));
}

TEST_F(Widgets, FileDialogThatIsOpenTakesAScriptsAnswer) {
    show_dialog(DisplayServer::FILE_DIALOG_MODE_SAVE_FILE);
    // No key is pressed: the answer is given from the program's side, reaches the same callback as
    // a user's choice, and takes the open dialog away.
    host::services().file_dialogs.answer(path("user/b.mid"));
    const std::string chosen = "[\"" + path("user/b.mid") + "\"]";
    EXPECT_EQ(heard_until(chosen), Lines{chosen});
    EXPECT_TRUE(eventually([this] { return window->isActiveWindow(); }));
}

TEST_F(Widgets, DialogShowsOverTheWindowAndAnswersEnterAndEscape) {
    ConfirmationDialog* question = add<ConfirmationDialog>(listener);
    for (const char* signal : {"confirmed", "canceled"}) {
        // Neither signal brings an argument, so its name is bound as the text to be heard.
        question->connect(signal, callable_mp(listener, &Listener::hear).bind(String(signal)));
    }
    question->set_text("Discard the changes?");
    question->set_ok_button_text("Discard");
    const QImage before = screenshot();
    question->popup_centered();
    ASSERT_TRUE(is_active("QDialog"));
    const auto* shown = qobject_cast<QDialog*>(QApplication::activeWindow());
    ASSERT_TRUE(shown->findChild<QLabel*>());
    EXPECT_EQ(shown->findChild<QLabel*>()->text(), "Discard the changes?");
    QStringList buttons;
    for (const QPushButton* button : shown->findChildren<QPushButton*>()) {
        // A hidden button leaves an empty entry, so the comparison below fails for one too many as
        // well as for a wrong label or order.
        buttons.append(button->isVisible() ? button->text() : QString());
    }
    EXPECT_EQ(buttons, QStringList({"Discard", "Cancel"}));
    EXPECT_NE(screenshot(), before) << "a screenshot shows the dialog";

    xdotool("key Return");
    EXPECT_EQ(heard_until("confirmed"), Lines{"confirmed"});
    // `shown` is looked at again after the second popup, so the QDialog must live on when it is
    // hidden.
    EXPECT_TRUE(eventually([&] { return !shown->isVisible(); }));
    question->popup_centered();
    ASSERT_TRUE(is_active("QDialog"));
    xdotool("key Escape");
    EXPECT_EQ(heard_until("canceled"), Lines{"canceled"});
    // The widget and the scene's node have to agree that the dialog is closed.
    EXPECT_TRUE(eventually([&] { return !shown->isVisible() && !question->is_visible(); }));
}

TEST_F(Widgets, EnginesFileDialogListsWhatTheFilterLetsThroughAndAnswersInTheWindow) {
    folder.write_file("user/a.mid", "");
    folder.write_file("user/b.txt", "");
    auto* dialog = add<FileDialog>(&runtime->root());
    dialog->set_file_mode(FileDialog::FILE_MODE_OPEN_FILE);
    dialog->set_access(FileDialog::ACCESS_FILESYSTEM);
    dialog->set_current_dir(path("user").c_str());
    PackedStringArray filters;
    filters.push_back("*.midi,*.mid;MIDI");
    dialog->set_filters(filters);
    dialog->connect("file_selected", callable_mp(listener, &Listener::hear));
    dialog->connect("canceled", callable_mp(listener, &Listener::hear).bind("canceled"));

    dialog->popup_centered();
    ASSERT_TRUE(eventually([&] { return window->findChild<QListWidget*>() != nullptr; }));
    const QListWidget& list = *window->findChild<QListWidget*>();
    // Of the two files in the folder only "a.mid" passes the filter, so one row is right and
    // "b.txt" must not be among them.
    ASSERT_TRUE(eventually([&] { return list.isVisible() && list.count() == 1; }));
    EXPECT_EQ(list.item(0)->text(), "a.mid");
    xdotool("key Escape");
    EXPECT_EQ(heard_until("canceled"), Lines{"canceled"});
    EXPECT_TRUE(eventually([&] { return !dialog->is_visible(); }));

    dialog->popup_centered();
    pass_time();
    // Fits the filter but names no file. The pause after Return gives the dialog time to close
    // wrongly before it is checked.
    xdotool("type --delay 20 b.mid");
    xdotool("key Return");
    pass_time();
    EXPECT_TRUE(dialog->is_visible()) << "there is no such file to open";
    // The refused name is still in the field and has to be cleared, or the next one would be added
    // to it.
    xdotool("key ctrl+a BackSpace");
    xdotool("type --delay 20 a.mid");
    xdotool("key Return");
    // The name was typed without a folder, and the signal brings the full path.
    EXPECT_EQ(heard_until(path("user/a.mid")), Lines{path("user/a.mid")});
    EXPECT_FALSE(dialog->is_visible());
}

} // namespace
