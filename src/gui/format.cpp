#include "gui/format.hpp"

#include "gui/context.hpp"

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

const char* gui_arena_vprintf(FrameArena& arena, const char* format, va_list arguments) {
    char buffer[STB_SPRINTF_MIN];
    std::string_view text;
    stbsp_vsprintfcb(gui_arena_printf_chunk, &text, buffer, format, arguments);
    return gui_arena_copy(arena, text.substr(0, sizeof buffer - 1));
}

const char* gui_arena_printf(FrameArena& arena, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const char* text = gui_arena_vprintf(arena, format, arguments);
    va_end(arguments);
    return text;
}

const char* gui_format(GuiContext& ctx, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    const char* text = gui_arena_vprintf(ctx.arena, format, arguments);
    va_end(arguments);
    return text;
}

} // namespace wh
