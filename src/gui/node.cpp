#include "gui/node.hpp"

namespace wh {

GuiNode* gui_find_node(GuiNode* node, GuiId id) {
    if (!node || node->id == id) {
        return node;
    }
    for (GuiNode* child = node->first_child; child; child = child->next) {
        if (GuiNode* found = gui_find_node(child, id)) {
            return found;
        }
    }
    return nullptr;
}

bool gui_id_in_chain(const GuiNode* node, GuiId id) {
    while (node && node->id != id) {
        node = node->parent;
    }
    return node != nullptr;
}

} // namespace wh
