/*
 * Keeps a global pointer to the live `Services`: the constructor sets it, the destructor clears
 * it, and `services()` crashes while it is null.
 */
#include "scene/services.hpp"

namespace host {
namespace {

Services* current_services = nullptr;

} // namespace

Services::Services(Platform& platform) : platform(platform) {
    // Set after the members are built, so their constructors can't call `services()`.
    current_services = this;
}

Services::~Services() {
    current_services = nullptr;
}

bool is_running() {
    return current_services != nullptr;
}

Services& services() {
    if (!current_services) {
        CRASH_NOW_MSG("A scene class was used while the engine is not running.");
    }
    return *current_services;
}

} // namespace host
