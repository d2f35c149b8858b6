/*
 * Stores the picture as slots of items and turns it on request into a flat list of layers. Callers
 * create an item and change it through `edit`, which also raises the changed flag; `layers` then
 * resolves parents, transforms and clips. An RID is looked up by its slot number and accepted only
 * if the whole id matches. Textures draw on the same serial but live in a map of their own.
 */
#include "scene/canvas.hpp"

#include "core/runtime.hpp"

#include <godot_cpp/core/error_macros.hpp>

#include <algorithm>
#include <utility>

using namespace godot;

namespace host {
namespace {

/// An id is a serial number above a slot number, so a stale one never finds the slot's next item.
constexpr int slot_bits = 24;
constexpr uint32_t slot_mask = (1u << slot_bits) - 1;
/// A clipped item that is narrower or lower than this is left out, with its children.
constexpr float least_clip_size = 0.5f;

} // namespace

// Parent, transform, visibility and draw index stay, since a redraw doesn't record them anew.
void Canvas::Item::clear() {
    commands.clear();
    vertices.clear();
    indices.clear();
    clip = false;
}

Canvas::Canvas() : root_(create_item()) {}

int64_t Canvas::new_id(uint32_t slot) {
    // Serial 3 in slot 5 gives 3 * 16777216 + 5 = 50331653. The serial is raised before use, so no
    // id is 0, the mark of a free slot.
    return ++serial_ << slot_bits | slot;
}

std::optional<uint32_t> Canvas::slot_of(const RID& rid) const {
    const int64_t id = rid.get_id();
    const auto slot = static_cast<uint32_t>(id & slot_mask);
    // An empty RID has id 0 and would match slot 0 if that were free, so it is ruled out first.
    return id != 0 && slot < slots_.size() && slots_[slot].id == id ? std::optional(slot) : std::nullopt;
}

RID Canvas::create_item() {
    if (free_slots_.empty()) {
        free_slots_.push_back(static_cast<uint32_t>(slots_.size()));
        // Growing may move the items, which is what ends the pointers from `edit`.
        slots_.emplace_back();
    }
    const uint32_t slot = free_slots_.back();
    free_slots_.pop_back();
    slots_[slot].id = new_id(slot);
    return make_rid(slots_[slot].id);
}

Canvas::Item* Canvas::edit(const RID& rid) {
    const std::optional<uint32_t> slot = slot_of(rid);
    ERR_FAIL_COND_V_MSG(!slot, nullptr, "The RID is not a canvas item.");
    changed_ = true;
    return &slots_[*slot].item;
}

size_t Canvas::item_count() const {
    // The 1 is the root, made by the constructor: 5 slots with 1 free are 3 items.
    return slots_.size() - free_slots_.size() - 1;
}

RID Canvas::create_texture(const std::filesystem::path& file) {
    // Textures take the highest slot number, 16777215, which `slot_of` turns down by the size test
    // unless there are that many slots.
    const int64_t id = new_id(slot_mask);
    textures_[id] = std::make_shared<const std::filesystem::path>(file);
    return make_rid(id);
}

std::shared_ptr<const std::filesystem::path> Canvas::texture_file(const RID& rid) const {
    const auto found = textures_.find(rid.get_id());
    return found == textures_.end() ? nullptr : found->second;
}

bool Canvas::free(const RID& rid) {
    const std::optional<uint32_t> slot = slot_of(rid);
    if (!slot) {
        return textures_.erase(rid.get_id()) > 0;
    }
    // Zeroes the id, so RIDs still held stop matching. Children keep the stale parent and drop out
    // of `layers`.
    slots_[*slot] = {};
    free_slots_.push_back(*slot);
    changed_ = true;
    return true;
}

bool Canvas::take_changed() {
    return std::exchange(changed_, false);
}

// Items know only their parents, which makes reparenting a whole pool in every redraw cheap.
std::vector<Canvas::Layer> Canvas::layers() const {
    Children children(slots_.size());
    for (uint32_t slot = 0; slot < slots_.size(); ++slot) {
        const Item& item = slots_[slot].item;
        // An item that is hidden, or whose parent is unset or freed, is listed under nobody, so
        // the walk from the root misses it and its descendants.
        if (const std::optional<uint32_t> parent = item.visible ? slot_of(item.parent) : std::nullopt) {
            children[*parent].push_back(slot);
        }
    }
    for (std::vector<uint32_t>& siblings : children) {
        std::ranges::stable_sort(siblings, {}, [&](uint32_t slot) { return slots_[slot].item.draw_index; });
    }
    std::vector<Layer> layers;
    collect(*slot_of(root_), Layer(), children, layers);
    return layers;
}

void Canvas::collect(uint32_t slot, const Layer& parent, const Children& children,
                     std::vector<Layer>& layers) const {
    const Item& item = slots_[slot].item;
    Layer layer{&item, parent.transform * item.transform, parent.clip};
    if (item.clip && item.custom_rect) {
        const Rect2 own = layer.transform.xform(*item.custom_rect);
        // Nested clips can only shrink: a parent's clip from x 0 to 100 and an own one from 80 to
        // 130 leave 20.
        layer.clip = parent.clip ? parent.clip->intersection(own) : own;
        if (layer.clip->size.x < least_clip_size || layer.clip->size.y < least_clip_size) {
            return;
        }
    }
    // An item without commands gets no layer but still hands its transform and clip to its
    // children.
    if (!item.commands.empty()) {
        layers.push_back(layer);
    }
    for (const uint32_t child : children[slot]) {
        collect(child, layer, children, layers);
    }
}

} // namespace host
