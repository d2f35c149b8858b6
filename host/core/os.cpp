/*
 * Answers the OS queries for Linux and passes open_midi_inputs on to the handler that another
 * layer sets with set_midi_input_switch. Until one is set, opening the inputs does nothing; a
 * negative delay is reported and skipped.
 */
#include "core/runtime.hpp"
#include "core/singleton.hpp"

#include <godot_cpp/classes/os.hpp>

#include <chrono>
#include <thread>

namespace {

std::function<void(bool)> midi_input_switch;

} // namespace

void host::set_midi_input_switch(std::function<void(bool open)> handler) {
    midi_input_switch = std::move(handler);
}

namespace godot {

OS* OS::get_singleton() {
    return host::lasting_instance<OS>();
}

String OS::get_name() const {
    return "Linux";
}

void OS::delay_msec(int32_t msec) const {
    ERR_FAIL_COND(msec < 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(msec));
}

void OS::open_midi_inputs() {
    if (midi_input_switch) {
        midi_input_switch(true);
    }
}

} // namespace godot
