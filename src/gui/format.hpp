// printf into the arena, for the short texts that a build makes up. A text is cut after 511 bytes.
#pragma once

namespace wh {

struct GuiContext;

/// The text lasts as long as the nodes of the current build.
[[gnu::format(printf, 2, 3)]] const char* gui_format(GuiContext& ctx, const char* format, ...);

} // namespace wh
