/*
 * Derives widget ids by folding a seed with the id stack, outermost value first, and then with the
 * ancestors, nearest first, so a node's parent links and its ancestors' ids have to be set before.
 */
#include "gui/ids.hpp"

namespace wh {
namespace {

GuiId mix_id_stack(const GuiContext& ctx, GuiId hash) {
    for (const uint32_t value : ctx.id_stack) {
        hash = gui_hash_mix(hash, value);
    }
    return hash;
}

} // namespace

GuiId gui_make_id(const GuiContext& ctx, std::string_view name) {
    return mix_id_stack(ctx, gui_hash(name));
}

GuiId gui_id_by_place(const GuiNode& node, GuiId seed) {
    // The salt counts up, so that ancestors without ids still tell of the depth.
    constexpr uint32_t parent_salt = 513;
    GuiId hash = gui_hash_mix(seed, 0);
    uint32_t salt = parent_salt;
    for (const GuiNode* ancestor = node.parent; ancestor; ancestor = ancestor->parent) {
        hash = gui_hash_mix(hash, ancestor->id + salt++);
    }
    return hash;
}

void gui_assign_id(const GuiContext& ctx, GuiNode& node, GuiId seed) {
    if (node.id == 0) {
        node.id = gui_id_by_place(node, mix_id_stack(ctx, seed));
    }
}

GuiIdScope::GuiIdScope(GuiContext& ctx, uint32_t value) : ctx_(ctx) {
    ctx.id_stack.push_back(value);
}

// Pops whatever is on top, so scopes have to end in the reverse order of their start.
GuiIdScope::~GuiIdScope() {
    ctx_.id_stack.pop_back();
}

} // namespace wh
