/*
 * Carries changes between the scene's widget nodes and the platform's own widgets. Towards the
 * platform, `Widgets` collects changed nodes and sends each one once per `flush`. In the other
 * direction, free functions apply what the user did to a node and emit the matching signals. A
 * handler may free the node it hears from, so code that goes on after a signal checks a `Handle`
 * first.
 */
#include "scene/widgets.hpp"

#include "scene/services.hpp"

#include <godot_cpp/classes/accept_dialog.hpp>
#include <godot_cpp/classes/button.hpp>
#include <godot_cpp/classes/file_dialog.hpp>
#include <godot_cpp/classes/line_edit.hpp>
#include <godot_cpp/classes/menu_bar.hpp>
#include <godot_cpp/classes/popup_menu.hpp>
#include <godot_cpp/variant/callable_method_pointer.hpp>

#include <algorithm>
#include <utility>

using namespace godot;

namespace host {
namespace {

/// A file dialog's field of the name is the platform dialog's own.
bool is_widget(Node& node) {
    const bool own_line_edit =
        Object::cast_to<LineEdit>(&node) && !Object::cast_to<FileDialog>(node.get_parent());
    return own_line_edit || Object::cast_to<MenuBar>(&node) || Object::cast_to<PopupMenu>(&node) ||
           Object::cast_to<AcceptDialog>(&node);
}

} // namespace

void edit_text(LineEdit& line_edit, const String& text, int32_t caret) {
    // Compared before the text is replaced, so that moving only the caret emits nothing. The
    // signal comes last, when handlers can see both the new text and the new caret.
    const bool changed = line_edit.get_text() != text;
    line_edit.set_text(text);
    line_edit.set_caret_column(caret);
    if (changed) {
        line_edit.emit_signal("text_changed", text);
    }
}

bool closes_on(const PopupMenu& menu, bool checkable) {
    return checkable ? menu.is_hide_on_checkable_item_selection() : menu.is_hide_on_item_selection();
}

void choose_item(PopupMenu& menu, int32_t index) {
    ERR_FAIL_INDEX(index, menu.get_item_count());
    if (menu.is_item_separator(index) || menu.is_item_disabled(index)) {
        return;
    }
    // Read before anything is hidden or emitted, as handlers may change the items.
    const int32_t id = menu.get_item_id(index);
    const bool checkable = menu.is_item_checkable(index);
    // Closes the menu and then the menus it is nested in, up to the first that is set to stay open
    // or a parent that isn't a menu.
    for (auto* open = &menu; open && closes_on(*open, checkable);
         open = Object::cast_to<PopupMenu>(open->get_parent())) {
        open->hide();
    }
    const Handle<PopupMenu> alive = &menu;
    // An item without an id of its own reports its index: id -1 at index 2 emits 2.
    menu.emit_signal("id_pressed", id < 0 ? index : id);
    if (alive.get()) {
        menu.emit_signal("index_pressed", index);
    }
}

void answer_dialog(AcceptDialog& dialog, bool ok) {
    if (!dialog.is_visible()) {
        return;
    }
    if (!ok) {
        // Deferred, so the dialog is still visible while `canceled` is handled, and queued first,
        // so nothing touches the dialog after the signal.
        callable_mp(static_cast<Window*>(&dialog), &Window::hide).call_deferred();
        dialog.emit_signal("canceled");
        return;
    }
    // A file dialog's OK takes the name typed into it, which only the platform's widget knows: see
    // choose_file.
    if (Object::cast_to<FileDialog>(&dialog)) {
        return;
    }
    // Hidden before the signal, unlike on cancel, so a handler of `confirmed` may show the dialog
    // again.
    if (dialog.get_hide_on_ok()) {
        dialog.hide();
    }
    dialog.emit_signal("confirmed");
}

std::vector<DialogButton> custom_buttons(const AcceptDialog& dialog) {
    std::vector<DialogButton> buttons;
    for (const AcceptDialog::CustomButton& each : dialog.custom_buttons_) {
        buttons.push_back({each.button->get_text(), each.action, each.right});
    }
    return buttons;
}

void press_custom_button(AcceptDialog& dialog, const String& action) {
    if (dialog.is_visible()) {
        // Leaves the dialog open; closing it is up to the handler.
        dialog.emit_signal("custom_action", StringName(action));
    }
}

AcceptDialog* shown_dialog(const Window& window) {
    // With no exclusive window open this is `window` itself. An exclusive window of another kind
    // also gives null.
    Window* last = window.get_last_exclusive_window();
    return last != &window ? Object::cast_to<AcceptDialog>(last) : nullptr;
}

void choose_file(FileDialog& dialog, const String& path) {
    ERR_FAIL_COND_MSG(!dialog.is_visible(), "The dialog is not open.");
    const Handle<FileDialog> alive = &dialog;
    switch (dialog.get_file_mode()) {
    case FileDialog::FILE_MODE_OPEN_FILES: {
        // This mode's signal carries a list, so the single path is wrapped in one.
        PackedStringArray paths;
        paths.push_back(path);
        dialog.emit_signal("files_selected", paths);
        break;
    }
    case FileDialog::FILE_MODE_OPEN_DIR:
        dialog.emit_signal("dir_selected", path);
        break;
    default:
        dialog.emit_signal("file_selected", path);
        break;
    }
    // The dialog closes after the signal, provided that the handler hasn't freed it.
    if (alive.get()) {
        dialog.hide();
    }
}

void Widgets::changed(Node& node) {
    const Handle<Node> handle = &node;
    // However often a node changes between two flushes, it is listed once. Nodes outside the tree
    // are ignored.
    if (node.is_inside_tree() && is_widget(node) && std::ranges::find(changed_, handle) == changed_.end()) {
        changed_.push_back(handle);
    }
}

void Widgets::removed(Node& node) {
    // `changed_` needs no cleaning here, because `flush` skips nodes that were freed or have left
    // the tree.
    if (is_widget(node)) {
        services().platform.remove_widget(node.get_instance_id());
    }
}

void Widgets::flush() {
    Platform& platform = services().platform;
    // The list is emptied first, so a change reported during the loop waits for the next flush
    // instead of growing the list being walked.
    for (const Handle<Node>& handle : std::exchange(changed_, {})) {
        Node* node = handle.get();
        if (!node || !node->is_inside_tree()) {
            continue;
        }
        if (auto* line_edit = Object::cast_to<LineEdit>(node)) {
            platform.update_line_edit(*line_edit);
        } else if (auto* dialog = Object::cast_to<FileDialog>(node)) {
            platform.update_file_dialog(*dialog);
        } else if (auto* menu = Object::cast_to<PopupMenu>(node)) {
            platform.update_popup_menu(*menu);
        } else if (auto* dialog = Object::cast_to<AcceptDialog>(node)) {
            platform.update_dialog(*dialog);
        } else if (auto* bar = Object::cast_to<MenuBar>(node)) {
            // The bar's size depends on its titles, so it is refreshed before the platform is
            // told.
            bar->update_minimum_size();
            platform.update_menu_bar(*bar);
        }
    }
}

} // namespace host
