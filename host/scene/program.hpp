// The engine as a program: its command line, its main loop and its exit status.
#pragma once

#include "scene/platform.hpp"

#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace host {

struct DisplayOptions {
    /// Off to stand for a desktop without file dialogs of its own, where the engine shows its own.
    bool native_file_dialogs = true;
};

struct Program {
    /// Starts each message.
    std::string name;
    std::filesystem::path project_dir;
    /// Makes the platform for a run without --headless. It says why when it can't, and gives null.
    std::function<std::unique_ptr<Platform>(const DisplayOptions&)> make_display;
};

/// Takes [--headless] [--no-native-dialogs] [--user-dir DIR] [--steps FILE], and runs until the steps end,
/// the window is closed, or SIGINT, SIGTERM or SIGHUP arrives. Returns the exit status: 1 when the engine
/// can't start, 2 for a bad option or step.
int run_program(const Program& program, std::span<const std::string> arguments);

} // namespace host
