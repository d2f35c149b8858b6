// The editor's commands and mouse tools, which the window, the stage and scripts share.
#pragma once

#include <cstdint>

namespace wh {

enum WH_Command : int32_t {
#define WH_COMMAND(value, constant, display_name) WH_##constant = value,
#include "model/commands.def"
};

/// The commands' values run from 0 to one less than this.
constexpr int32_t command_count = 39;

/// The display name, "Menu/Item"; empty for a value that is no command.
const char* command_name(int64_t command);

constexpr bool is_command(int64_t command) {
    return command >= 0 && command < command_count;
}

enum WH_MouseToolType : int32_t {
    WH_MouseToolType_Draw,
    WH_MouseToolType_Erase,
    WH_MouseToolType_MovePlayhead,
    WH_MouseToolType_EditVelocity,
    WH_MouseToolType_Loop,
    WH_MouseToolType_PageSplit,
};

} // namespace wh
