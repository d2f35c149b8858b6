#include "scripting/gcontroller.hpp"

#include "editing/editing.hpp"
#include "editing/version.hpp"
#include "model/commands.hpp"

#include <godot_cpp/variant/string.hpp>

using namespace godot;

namespace wh {
namespace {

String command_string(int32_t command) {
    if (!is_command(command)) {
        report_error("WH_Command_string: there is no command " + std::to_string(command));
    }
    return command_name(command);
}

/// A default instrument with its rows on every page, at the end of the first stage group. One undo step.
EntityId create_instrument() {
    return add_instrument(false);
}

String version_string() {
    return version_text;
}

} // namespace

void GController::_bind_methods() {
    const auto bind = [](const MethodDefinition& definition, auto function) {
        ClassDB::bind_static_method(get_class_static(), definition, function);
    };
    bind(D_METHOD("instruments_create"), &create_instrument);
    bind(D_METHOD("instruments_destroy", "instrument"), &destroy_instrument);
    bind(D_METHOD("pages_create"), &add_page);
    bind(D_METHOD("Instrument_control_change_graphs_create", "instrument", "controller"),
         &add_controller_lane);
    bind(D_METHOD("Instrument_control_change_graphs_destroy", "instrument", "graph"),
         &destroy_controller_lane);
    bind(D_METHOD("instrument_choose_preset", "instrument", "bank", "program"), &instrument_choose_preset);
    bind(D_METHOD("copy"), &copy);
    bind(D_METHOD("cut"), &cut);
    bind(D_METHOD("delete_selection"), &delete_selection);
    bind(D_METHOD("clear_selection"), &clear_selection);
    bind(D_METHOD("WH_Command_string", "command"), &command_string);
    bind(D_METHOD("version_string"), &version_string);
}

} // namespace wh
