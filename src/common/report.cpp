#include "common/report.hpp"

#include <godot_cpp/variant/utility_functions.hpp>

using namespace godot;

namespace wh {

bool report(const Failure& failure, const char* action, const String& path) {
    if (failure) {
        const String line = "Can't " + String(action) + " " + path + ": " + *failure;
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
