#include "gui/arena.hpp"

#include <cstring>

namespace wh {
namespace {

void add_chunk(FrameArena& arena) {
    const size_t capacity =
        arena.chunks.empty() ? FrameArena::first_capacity : 2 * arena.chunks.back().capacity;
    arena.chunks.push_back({std::make_unique_for_overwrite<std::byte[]>(capacity), capacity});
}

} // namespace

void* gui_arena_alloc(FrameArena& arena, size_t size, size_t alignment) {
    for (size_t i = 0;; ++i) {
        if (i == arena.chunks.size()) {
            add_chunk(arena);
        }
        FrameArena::Chunk& chunk = arena.chunks[i];
        const size_t start = (chunk.used + alignment - 1) & ~(alignment - 1);
        if (size <= chunk.capacity - start) {
            chunk.used = start + size;
            return std::memset(chunk.base.get() + start, 0, size);
        }
    }
}

void gui_arena_reset(FrameArena& arena) {
    for (FrameArena::Chunk& chunk : arena.chunks) {
        chunk.used = 0;
    }
}

const char* gui_arena_copy(FrameArena& arena, std::string_view text) {
    auto* copy = static_cast<char*>(gui_arena_alloc(arena, text.size() + 1, alignof(char)));
    text.copy(copy, text.size());
    return copy;
}

} // namespace wh
