#include "core/runtime.hpp"
#include "core/singleton.hpp"

#include <godot_cpp/classes/os.hpp>
#include <godot_cpp/classes/project_settings.hpp>

#include <chrono>
#include <thread>

namespace {

std::function<void(bool)> midi_input_switch;

void switch_midi_inputs(bool open) {
    if (midi_input_switch) {
        midi_input_switch(open);
    }
}

} // namespace

void host::set_midi_input_switch(std::function<void(bool open)> handler) {
    midi_input_switch = std::move(handler);
}

namespace godot {

OS* OS::get_singleton() {
    return host::lasting_instance<OS>();
}

void OS::delay_usec(int32_t usec) const {
    ERR_FAIL_COND(usec < 0);
    std::this_thread::sleep_for(std::chrono::microseconds(usec));
}

void OS::delay_msec(int32_t msec) const {
    ERR_FAIL_COND(msec < 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(msec));
}

String OS::get_name() const {
    return "Linux";
}

String OS::get_user_data_dir() const {
    return ProjectSettings::get_singleton()->globalize_path("user://").trim_suffix("/");
}

void OS::open_midi_inputs() {
    switch_midi_inputs(true);
}

void OS::close_midi_inputs() {
    switch_midi_inputs(false);
}

} // namespace godot
