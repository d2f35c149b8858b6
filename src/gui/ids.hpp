// Widget ids. An id is a hash of a seed (a name, a text or a texture), the id stack, and the ids and the
// depth of the node's ancestors. Its place among its siblings plays no part, so widgets that look alike need
// a `GuiIdScope` or an explicit id to tell them apart.
#pragma once

#include "gui/context.hpp"

#include <string_view>

namespace wh {

constexpr GuiId gui_hash_mix(GuiId hash, uint32_t value) {
    return (hash * 33) ^ value;
}

/// The djb2 hash.
constexpr GuiId gui_hash(std::string_view name) {
    GuiId hash = 5381;
    for (const char byte : name) {
        hash = gui_hash_mix(hash, static_cast<unsigned char>(byte));
    }
    return hash;
}

/// An id made of the name and the id stack alone, which therefore stays with a node that moves in the tree.
GuiId gui_make_id(const GuiContext& ctx, std::string_view name);

/// An id made of the seed and the node's ancestors alone.
GuiId gui_id_by_place(const GuiNode& node, GuiId seed);

/// Gives the node an id made of the seed, the id stack and its ancestors, unless it has one.
void gui_assign_id(const GuiContext& ctx, GuiNode& node, GuiId seed);

/// Keeps a value on the id stack until the end of the scope.
class [[nodiscard]] GuiIdScope {
public:
    /// Small numbers may cancel out against each other, or against texts that differ in their last letter.
    GuiIdScope(GuiContext& ctx, uint32_t value);
    GuiIdScope(GuiContext& ctx, std::string_view name) : GuiIdScope(ctx, gui_hash(name)) {}
    ~GuiIdScope();
    GuiIdScope(const GuiIdScope&) = delete;
    GuiIdScope& operator=(const GuiIdScope&) = delete;

private:
    GuiContext& ctx_;
};

} // namespace wh
