// printf into an arena, for the short texts that a build makes up. A text is cut after 511 bytes.
#pragma once

#include "gui/arena.hpp"

#include <cstdarg>

namespace wh {

struct GuiContext;

const char* gui_arena_vprintf(FrameArena& arena, const char* format, va_list arguments);
[[gnu::format(printf, 2, 3)]] const char* gui_arena_printf(FrameArena& arena, const char* format, ...);

/// The text lasts as long as the nodes of the current build.
[[gnu::format(printf, 2, 3)]] const char* gui_format(GuiContext& ctx, const char* format, ...);

} // namespace wh
