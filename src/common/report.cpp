/*
 * Builds the line that the user reads, writes it to the engine's log, as an error or as plain
 * output, and then passes it to `report_hook` if one is set.
 */
#include "common/report.hpp"

#include <godot_cpp/classes/project_settings.hpp>
#include <godot_cpp/variant/utility_functions.hpp>

using namespace godot;

namespace wh {

String shown_path(const String& path) {
    return path.begins_with("user://") ? ProjectSettings::get_singleton()->globalize_path(path) : path;
}

bool report(const Failure& failure, const char* action, const String& path) {
    if (failure) {
        const String line = "Can't " + String(action) + " " + shown_path(path) + ": " + *failure;
        UtilityFunctions::push_error(line);
        if (report_hook) {
            report_hook(line);
        }
    }
    return failure.has_value();
}

void tell_user(const String& line) {
    UtilityFunctions::print(line);
    if (report_hook) {
        report_hook(line);
    }
}

} // namespace wh
