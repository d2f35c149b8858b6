// Finds the nodes of a finished tree by id in constant time, so that a build stays linear however many of its
// widgets look back at the tree before. Internal to the toolkit.
#pragma once

#include "gui/node.hpp"

#include <cstddef>
#include <vector>

namespace wh {

class GuiNodeIndex {
public:
    /// Indexes the tree under `root`, which may be null, in place of the last one.
    void assign(GuiNode* root);

    /// Of nodes that share the id, the first one depth first.
    GuiNode* find(GuiId id) const;

private:
    void collect(GuiNode* first);
    size_t slot_of(GuiId id) const;

    std::vector<GuiNode*> named_;
    std::vector<GuiNode*> slots_{nullptr}; ///< Open addressing: a power of two long, and never full.
};

} // namespace wh
