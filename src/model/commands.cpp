/*
 * Maps a command's number to its display name with a switch generated from commands.def, so a new
 * entry there needs no change here.
 */
#include "model/commands.hpp"

namespace wh {

const char* command_name(int64_t command) {
    switch (command) {
#define WH_COMMAND(value, constant, display_name)                                                            \
    case value:                                                                                              \
        return display_name;
#include "model/commands.def"
    default:
        return "";
    }
}

} // namespace wh
