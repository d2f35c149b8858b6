/*
 * Checks the memory that lasts for a frame and the texts formatted for the interface. The arena
 * hands out aligned, zeroed blocks from chunks of growing size, and a reset makes the same memory
 * available again.
 */
#include "gui/arena.hpp"
#include "gui/context.hpp"
#include "gui/format.hpp"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

namespace wh {
namespace {

constexpr size_t mebibyte = size_t{1} << 20;

TEST(Arena, AlignsABlockThatFollowsAText) {
    FrameArena arena;
    // Leaves the arena at an offset that does not suit a double, so the next block has to skip
    // some bytes.
    gui_arena_copy(arena, "ab");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(&gui_arena_new<double>(arena)) % alignof(double), 0);
    gui_arena_copy(arena, "");
    EXPECT_EQ(reinterpret_cast<uintptr_t>(gui_arena_alloc(arena, 1)) % alignof(std::max_align_t), 0);
}

TEST(Arena, DoublesItsChunksUntilOneFitsAndStillFillsTheFirst) {
    FrameArena arena;
    // Chunks of 1 and 2 MiB are too small, so a third of 4 MiB is made.
    gui_arena_alloc(arena, 3 * mebibyte);
    ASSERT_EQ(arena.chunks.size(), 3);
    EXPECT_EQ(arena.chunks[2].capacity, 4 * mebibyte);
    // The chunks passed over are still empty. This block fills the first one exactly, and so the
    // next byte goes to the second.
    EXPECT_EQ(gui_arena_alloc(arena, mebibyte), arena.chunks[0].base.get());
    EXPECT_EQ(gui_arena_alloc(arena, 1), arena.chunks[1].base.get());
}

TEST(Arena, HandsOutTheSameMemoryZeroedAfterAReset) {
    FrameArena arena;
    // Five letters, to dirty just the five bytes that are checked after the reset.
    const void* first = gui_arena_copy(arena, "stale");
    gui_arena_reset(arena);
    const auto* again = static_cast<char*>(gui_arena_alloc(arena, 5));
    EXPECT_EQ(again, first);
    EXPECT_EQ(std::count(again, again + 5, 0), 5);
}

TEST(Format, KeepsEachResultApart) {
    GuiContext ctx;
    const char* tempo = gui_format(ctx, "%g", 120.5);
    const char* metre = gui_format(ctx, "%llu/%llu", 3ull, 4ull);
    const char* nothing = gui_format(ctx, "%s", "");
    // Compared only after the last call, so a buffer shared between calls would show.
    EXPECT_STREQ(tempo, "120.5");
    EXPECT_STREQ(metre, "3/4");
    EXPECT_STREQ(nothing, "");
}

TEST(Format, CutsALongText) {
    GuiContext ctx;
    const std::string text(600, 'x');
    // The cut leaves 511 characters, whether the length comes from the format or from an argument.
    EXPECT_EQ(gui_format(ctx, (text + "%d").c_str(), 1), text.substr(0, 511));
    EXPECT_EQ(gui_format(ctx, "%s", text.c_str()), text.substr(0, 511));
}

} // namespace
} // namespace wh
