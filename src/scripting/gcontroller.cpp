/*
 * Exposes a set of native editing operations to Godot scripts as static methods of GController.
 * Nothing is edited while binding: _bind_methods hands ClassDB pointers to native functions, and
 * the small wrappers above it fix an argument, check a number or convert a result. As the methods
 * are static, a call goes straight to the native function and uses no state of the singleton. One
 * local lambda registers every method together with its help text.
 */
#include "scripting/gcontroller.hpp"

#include "common/class_reference.hpp"
#include "editing/editing.hpp"
#include "editing/version.hpp"
#include "model/commands.hpp"

#include <godot_cpp/variant/string.hpp>

using namespace godot;

namespace wh {
namespace {

// Takes a plain integer, so a script can pass a number that names no command; is_command tells
// such numbers apart before the name is looked up.
String command_string(int32_t command) {
    if (!is_command(command)) {
        report_error("WH_Command_string: there is no command " + std::to_string(command));
    }
    return command_name(command);
}

/// A default instrument with its rows on every page, at the end of the first stage group. One undo step.
EntityId create_instrument() {
    // The argument is fixed here so that the script method takes none, as its D_METHOD declares.
    return add_instrument(false);
}

// Wraps version_text because bind_static_method needs a function; the return turns the text into a
// Godot String.
String version_string() {
    return version_text;
}

} // namespace

void GController::_bind_methods() {
    const StringName name = get_class_static();
    describe_class(
        name, "The song's editing operations that take more than one accessor.",
        "The singleton [code]GController[/code] does what the editor does with a few clicks: it "
        "destroys an instrument with all it has, adds and removes controller lanes on every page, "
        "chooses a preset, and copies, cuts, deletes and clears the selection. Each call is one step "
        "of undo. Its static methods may be called on the class or on the singleton alike.");
    // Takes the help entry's name from the definition itself, so the text cannot end up under
    // another name than the method. The class name is captured by reference, so the lambda must
    // not outlive this function.
    const auto bind = [&name](const MethodDefinition& definition, auto function, const char* text) {
        ClassDB::bind_static_method(name, definition, function);
        describe_method(name, definition.name, text);
    };
    bind(D_METHOD("instruments_create"), &create_instrument,
         "Adds an instrument with the default preset, its rows on every page, at the end of the first stage "
         "group, and returns its id. One step of undo.");
    bind(D_METHOD("instruments_destroy", "instrument"), &destroy_instrument,
         "Destroys [param instrument] with its notes and controller lanes on every page, and takes it out of "
         "its stage group.");
    bind(D_METHOD("pages_create"), &add_page,
         "Adds a page of the song's own length with a row for every instrument and lane, and returns its id. "
         "One step of undo.");
    // Script name and native name differ here: Instrument_control_change_graphs_create(4, 7) in a
    // script runs add_controller_lane with 4 as the instrument and 7 as the controller, in the
    // order that D_METHOD lists them.
    bind(D_METHOD("Instrument_control_change_graphs_create", "instrument", "controller"),
         &add_controller_lane,
         "Adds a controller lane that sends [param controller] to [param instrument], with its rows on every "
         "page, and returns the lane's id.");
    bind(D_METHOD("Instrument_control_change_graphs_destroy", "instrument", "graph"),
         &destroy_controller_lane,
         "Destroys the controller lane [param graph] of [param instrument], with its changes on every page.");
    bind(D_METHOD("instrument_choose_preset", "instrument", "bank", "program"), &instrument_choose_preset,
         "Gives [param instrument] the soundfont preset of [param bank] and [param program].");
    bind(D_METHOD("copy"), &copy, "Copies the selection of the editing page to the clipboard.");
    bind(D_METHOD("cut"), &cut, "Copies the selection of the editing page to the clipboard and deletes it.");
    bind(D_METHOD("delete_selection"), &delete_selection, "Deletes the selection of the editing page.");
    bind(D_METHOD("clear_selection"), &clear_selection, "Selects nothing on the editing page.");
    bind(D_METHOD("WH_Command_string", "command"), &command_string,
         "Returns the menu path of [param command], a value of [enum GData.WH_Command], such as "
         "[code]\"Player/Toggle Record\"[/code].");
    bind(D_METHOD("version_string"), &version_string,
         "Returns the extension's version, such as [code]0.1.3[/code].");
}

} // namespace wh
