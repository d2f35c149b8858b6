#include "gui/node_index.hpp"

#include <bit>

namespace wh {

void GuiNodeIndex::assign(GuiNode* root) {
    named_.clear();
    collect(root);
    slots_.assign(std::bit_ceil(2 * named_.size() + 1), nullptr);
    for (GuiNode* node : named_) {
        GuiNode*& slot = slots_[slot_of(node->id)];
        if (!slot) {
            slot = node;
        }
    }
}

GuiNode* GuiNodeIndex::find(GuiId id) const {
    return slots_[slot_of(id)];
}

void GuiNodeIndex::collect(GuiNode* first) {
    for (GuiNode* node = first; node; node = node->next) {
        if (node->id != 0) {
            named_.push_back(node);
        }
        collect(node->first_child);
    }
}

// The slot that holds the id, or the free one where it belongs.
size_t GuiNodeIndex::slot_of(GuiId id) const {
    // Ids of neighbouring widgets are often close together; the multiplication scatters them.
    constexpr uint64_t golden_ratio = 0x9e3779b97f4a7c15;
    const size_t mask = slots_.size() - 1;
    size_t slot = (id * golden_ratio >> 32) & mask;
    while (slots_[slot] && slots_[slot]->id != id) {
        slot = (slot + 1) & mask;
    }
    return slot;
}

} // namespace wh
