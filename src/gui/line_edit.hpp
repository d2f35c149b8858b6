// Text fields. Each is an engine `LineEdit` that the toolkit keeps over the field's node, from the first
// build that has the field until the first finished one that has not.
//
// The controls' signals go to three methods that `GuiContext::line_edit_host` has to bind and pass on:
//
//     _gui_on_line_edit_submit(text, id)                  gui_line_edit_submitted
//     _gui_on_line_edit_text_changed(text, id)            sets GuiContext::rebuild
//     _gui_on_line_edit_editing_toggled(toggled_on, id)   gui_line_edit_editing_toggled
#pragma once

#include "gui/context.hpp"

#include <godot_cpp/variant/string.hpp>

namespace wh {

struct GuiTextField {
    GuiNode& node; ///< For the caller to size.
    godot::String text;
    bool submitted = false;     ///< Enter was pressed since the last build.
    bool editing_ended = false; ///< By Enter, by Escape or by losing the focus, since the last build.
};

/// A new field is empty and takes the focus. Its id comes from its place in the tree, not from the id stack.
GuiTextField gui_line_edit(GuiContext& ctx);

/// A new control under the host, for the caller to manage. Null, and reported once, without a fitting scene.
godot::LineEdit* gui_add_line_edit(GuiContext& ctx);

void gui_line_edit_submitted(GuiContext& ctx, GuiId id);
void gui_line_edit_editing_toggled(GuiContext& ctx, GuiId id, bool toggled_on);

} // namespace wh
