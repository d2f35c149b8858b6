// Context menus. One can be open at a time; it belongs to a widget, and is shown by the builds that reach it:
//
//     if (auto menu = gui_context_menu(ctx, button.node)) {
//         auto items = gui_begin_vbox(ctx, CrossAlign::Start, 0);
//         ...
//     }
//
// Any press closes it at the end of that build, after the pressed item has acted.
#pragma once

#include "gui/containers.hpp"

#include <optional>

namespace wh {

enum class GuiMenuMode {
    CloseOnPress,
    KeepOpen, ///< A press on one of its widgets leaves the menu open.
};

/// True when the owner's menu is open. Its panel, which takes one child, is then the open container.
class [[nodiscard]] GuiMenuScope {
public:
    GuiMenuScope(GuiContext& ctx, const GuiNode& owner, GuiMenuMode mode);

    explicit operator bool() const { return panel_.has_value(); }

private:
    std::optional<GuiScope> panel_;
    std::optional<GuiOverride<bool>> keep_open_;
};

/// Opens the owner's menu at the pointer. The owner has an id: it has been through `gui_interact`.
void gui_open_context_menu(GuiContext& ctx, const GuiNode& owner);

/// Opens it if this build's event is a right press on the owner, and says whether it did.
bool gui_context_menu_trigger(GuiContext& ctx, const GuiNode& owner);

GuiMenuScope gui_begin_context_menu(GuiContext& ctx, const GuiNode& owner,
                                    GuiMenuMode mode = GuiMenuMode::CloseOnPress);

/// `gui_context_menu_trigger`, then `gui_begin_context_menu`.
GuiMenuScope gui_context_menu(GuiContext& ctx, const GuiNode& owner,
                              GuiMenuMode mode = GuiMenuMode::CloseOnPress);

/// Closes whichever menu is open, and asks for a rebuild.
void gui_close_context_menu(GuiContext& ctx);

} // namespace wh
