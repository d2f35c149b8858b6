// The picture, as a tree of items that keep their draw commands. It draws nothing itself.
#pragma once

#include "scene/platform.hpp"

#include <godot_cpp/variant/color.hpp>
#include <godot_cpp/variant/rect2.hpp>
#include <godot_cpp/variant/rid.hpp>
#include <godot_cpp/variant/string.hpp>
#include <godot_cpp/variant/transform2d.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

namespace host {

struct Vertex {
    godot::Vector2 position;
    godot::Color color;
};

/// A run of the item's `indices`, three to a triangle.
struct DrawTriangles {
    size_t first_index = 0;
    size_t index_count = 0;
};

struct DrawImage {
    std::shared_ptr<const std::filesystem::path> file;
    godot::Rect2 rect;
    godot::Color modulate;
};

struct DrawText {
    std::shared_ptr<const FontFace> face;
    int size = 0;
    godot::String text;
    /// The left end of the baseline. The text has been aligned and cut already.
    godot::Vector2 position;
    godot::Color color;
};

using DrawCommand = std::variant<DrawTriangles, DrawImage, DrawText>;

class Canvas {
public:
    /// Its vectors keep their capacity when it is cleared, so a steady redraw allocates nothing.
    struct Item {
        std::vector<DrawCommand> commands;
        std::vector<Vertex> vertices;
        /// Into `vertices`, and checked to be in range.
        std::vector<uint32_t> indices;

        godot::RID parent;
        godot::Transform2D transform;
        std::optional<godot::Rect2> custom_rect;
        int32_t draw_index = 0;
        bool clip = false;
        bool visible = true;

        /// Drops the commands and turns clipping off.
        void clear();
    };

    /// An item with all that its ancestors contribute.
    struct Layer {
        const Item* item = nullptr;
        /// From the item's coordinates to the window's.
        godot::Transform2D transform;
        /// In the window's coordinates.
        std::optional<godot::Rect2> clip;
    };

    Canvas();

    /// The visible items that have commands, back to front. Valid until the canvas next changes.
    std::vector<Layer> layers() const;
    godot::Color background() const { return background_; }
    void set_background(godot::Color color) { background_ = color; }

    /// Only what descends from this item is drawn.
    godot::RID root() const { return root_; }
    godot::RID create_item();
    /// For changing the item, until the next `create_item`. Null, and an error, when `rid` is no item.
    Item* edit(const godot::RID& rid);
    size_t item_count() const;

    godot::RID create_texture(const std::filesystem::path& file);
    /// Null when `rid` is no texture.
    std::shared_ptr<const std::filesystem::path> texture_file(const godot::RID& rid) const;

    /// Frees an item or a texture; false when `rid` is neither.
    bool free(const godot::RID& rid);
    /// Whether anything was edited since the last call.
    bool take_changed();

private:
    struct Slot {
        /// 0 while the slot is free.
        int64_t id = 0;
        Item item;
    };
    using Children = std::vector<std::vector<uint32_t>>;

    std::optional<uint32_t> slot_of(const godot::RID& rid) const;
    int64_t new_id(uint32_t slot);
    void collect(uint32_t slot, const Layer& parent, const Children& children,
                 std::vector<Layer>& layers) const;

    std::vector<Slot> slots_;
    std::vector<uint32_t> free_slots_;
    std::unordered_map<int64_t, std::shared_ptr<const std::filesystem::path>> textures_;
    int64_t serial_ = 0;
    godot::RID root_;
    godot::Color background_{0.3f, 0.3f, 0.3f};
    bool changed_ = true;
};

} // namespace host
