/*
 * Climbs the parent links, starting at the node itself, until an id matches.
 */
#include "gui/node.hpp"

namespace wh {

bool gui_id_in_chain(const GuiNode* node, GuiId id) {
    while (node && node->id != id) {
        node = node->parent;
    }
    return node != nullptr;
}

} // namespace wh
