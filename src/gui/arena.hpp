// A bump allocator for what lives as long as one build: nodes, their records and their texts.
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <string_view>
#include <type_traits>
#include <vector>

namespace wh {

/// A chain of chunks, each twice the one before. It only grows, and is freed with its owner.
struct FrameArena {
    static constexpr size_t first_capacity = size_t{1} << 20;

    struct Chunk {
        std::unique_ptr<std::byte[]> base;
        size_t capacity = 0;
        size_t used = 0;
    };
    std::vector<Chunk> chunks;
};

/// `size` zeroed bytes from the first chunk with room, valid until the next reset.
/// `alignment` is a power of two, at most that of `std::max_align_t`.
void* gui_arena_alloc(FrameArena& arena, size_t size, size_t alignment = alignof(std::max_align_t));

/// Takes back every block and keeps the chunks.
void gui_arena_reset(FrameArena& arena);

/// A NUL-terminated copy.
const char* gui_arena_copy(FrameArena& arena, std::string_view text);

template <class T>
T& gui_arena_new(FrameArena& arena) {
    static_assert(std::is_trivially_destructible_v<T>, "an arena runs no destructors");
    return *new (gui_arena_alloc(arena, sizeof(T), alignof(T))) T;
}

} // namespace wh
