#include "gui/format.hpp"

#include "gui/context.hpp"

#include <cstdarg>

#define STB_SPRINTF_IMPLEMENTATION
#define STB_SPRINTF_NOUNALIGNED
#include <stb_sprintf.h>

namespace wh {
namespace {

// Keeps the first bufferful, and stops the formatting by handing back no buffer for more.
char* gui_arena_printf_chunk(const char* buffer, void* text, int length) {
    *static_cast<std::string_view*>(text) = {buffer, static_cast<size_t>(length)};
    return nullptr;
}

} // namespace

const char* gui_format(GuiContext& ctx, const char* format, ...) {
    char buffer[STB_SPRINTF_MIN];
    std::string_view text;
    va_list arguments;
    va_start(arguments, format);
    stbsp_vsprintfcb(gui_arena_printf_chunk, &text, buffer, format, arguments);
    va_end(arguments);
    return gui_arena_copy(ctx.arena, text.substr(0, sizeof buffer - 1));
}

} // namespace wh
