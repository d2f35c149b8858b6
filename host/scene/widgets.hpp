// Line edits, menus and dialogs, which a platform shows with widgets of its own: what it is told, and how it
// answers.
//
// Besides the functions here it uses the nodes' own: `hide` for a menu that the user dismissed, `grab_focus`
// for a line edit that was clicked. Enter and Escape in a line edit are passed on as keys.
#pragma once

#include "scene/handle.hpp"

#include <godot_cpp/classes/node.hpp>
#include <godot_cpp/classes/window.hpp>
#include <godot_cpp/variant/string.hpp>

#include <vector>

namespace godot {
class AcceptDialog;
class FileDialog;
class LineEdit;
class PopupMenu;
} // namespace godot

namespace host {

/// The user has changed the text.
void edit_text(godot::LineEdit& line_edit, const godot::String& text, int32_t caret);
/// Whether choosing an item of this kind closes the menu.
bool closes_on(const godot::PopupMenu& menu, bool checkable);
/// The user has chosen an item. Closes the menu and those it hangs from, unless they stay open on selection.
void choose_item(godot::PopupMenu& menu, int32_t index);
/// The user has pressed OK, or else Cancel or the dialog's close button. A hidden dialog takes no answer, and
/// a file dialog takes its OK through `choose_file`.
void answer_dialog(godot::AcceptDialog& dialog, bool ok);
/// The dialog that the user would answer next: the last exclusive window over `window`, if that is one.
godot::AcceptDialog* shown_dialog(const godot::Window& window);

/// A button that `AcceptDialog::add_button` added.
struct DialogButton {
    godot::String text;
    godot::String action;
    /// On the right of OK and Cancel, else on their left.
    bool right = false;
};
/// In the order in which they were added.
std::vector<DialogButton> custom_buttons(const godot::AcceptDialog& dialog);
/// The user has pressed the button of that action. A hidden dialog takes no answer.
void press_custom_button(godot::AcceptDialog& dialog, const godot::String& action);

/// The user has chosen `path` in the dialog, which then closes. For a dialog that opens several files, it is
/// the only one.
void choose_file(godot::FileDialog& dialog, const godot::String& path);

class Widgets {
public:
    /// Both take any node, and ignore those that are no widget.
    void changed(godot::Node& node);
    void removed(godot::Node& node);
    /// Tells the platform of the changes, once for each widget.
    void flush();

private:
    std::vector<Handle<godot::Node>> changed_;
};

} // namespace host
