/*
 * Runs the program from its command line to its exit code. The options are parsed and checked
 * first, then a platform and a runtime are made, and frames run until the runtime has an exit code
 * or the steps file ends. Signals set a flag that is looked at between frames, where it becomes a
 * request to close the window, so an interrupt takes the same way out as the user does.
 */
#include "scene/program.hpp"

#include "core/paths.hpp"
#include "scene/headless_platform.hpp"
#include "scene/runtime.hpp"
#include "scene/steps.hpp"

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iostream>

namespace fs = std::filesystem;

namespace host {
namespace {

constexpr int cannot_start = 1;
constexpr int bad_usage = 2;
constexpr const char* usage = "[--headless] [--no-native-dialogs] [--user-dir DIR] [--steps FILE]";
constexpr const char* options_help =
    "  --headless           runs without a window, a sound device or file dialogs of the desktop's own\n"
    "  --no-native-dialogs  leaves the desktop's file dialogs out, as on Linux without a desktop portal,\n"
    "                       so that the engine's own file dialog is used\n"
    "  --user-dir DIR       the folder that user:// stands for, in place of one in $XDG_DATA_HOME\n"
    "  --steps FILE         runs the first frame, then the file's steps, then quits\n";

/// Atomic: a signal handler sets it, on any thread.
std::atomic<bool> interrupted = false;

/// The paths are absolute, as the engine moves into the project's folder.
struct CommandLine {
    fs::path working_dir = fs::current_path();
    fs::path user_dir;
    fs::path steps_file;
    bool headless = false;
    DisplayOptions display;
    bool help = false;
    /// Empty when all is well.
    std::string problem;
};

CommandLine parse(std::span<const std::string> arguments) {
    CommandLine line;
    // Parsing stops at the first problem, which is the one reported.
    for (size_t index = 0; index < arguments.size() && line.problem.empty(); ++index) {
        const std::string& option = arguments[index];
        if (option == "--headless") {
            line.headless = true;
        } else if (option == "--no-native-dialogs") {
            line.display.native_file_dialogs = false;
        } else if (option == "--help") {
            line.help = true;
        } else if (option != "--user-dir" && option != "--steps") {
            line.problem = "unknown option '" + option + "'; the options are " + usage;
        } else if (++index == arguments.size() || arguments[index].empty()) {
            line.problem = "the option '" + option + "' needs a path";
        } else {
            (option == "--steps" ? line.steps_file : line.user_dir) = line.working_dir / arguments[index];
        }
    }
    return line;
}

int refuse(const Program& program, const std::string& problem) {
    std::cerr << program.name << ": " << problem << std::endl;
    return bad_usage;
}

/// A later signal ends a program that hangs. One that follows at once must not: `timeout` sends two, and so
/// does an impatient user, while the extensions are still saving their work.
void on_interrupt(int number) {
    constexpr std::chrono::seconds time_to_shut_down(5);
    static std::atomic<std::chrono::steady_clock::time_point> first;
    const auto now = std::chrono::steady_clock::now();
    if (!interrupted) {
        // Stored before the flag is set, so that a later signal that sees the flag also finds the
        // time. After a signal at 0 s, one at 1 s does nothing, and one at 6 s restores the
        // default action and raises the signal again.
        first = now;
        interrupted = true;
    } else if (now - first.load() > time_to_shut_down) {
        std::signal(number, SIG_DFL);
        std::raise(number);
    }
}

void catch_interrupts() {
    std::signal(SIGINT, on_interrupt);
    std::signal(SIGTERM, on_interrupt);
    // The terminal has been closed. Under nohup, that stays ignored.
    if (std::signal(SIGHUP, on_interrupt) == SIG_IGN) {
        // `std::signal` tells the former handler only by replacing it, so ours has to be taken out
        // again.
        std::signal(SIGHUP, SIG_IGN);
    }
    // That nobody reads the output any more is no reason to skip the shut-down.
    std::signal(SIGPIPE, SIG_IGN);
}

bool keeps_running(Runtime& runtime) {
    // Without an exit code after the request, the next call asks again. The exit code is optional,
    // and having one ends the run even if it is 0.
    if (interrupted && !runtime.exit_code()) {
        runtime.window_close_requested();
    }
    return !runtime.exit_code();
}

bool next_frame(Runtime& runtime) {
    runtime.platform().wait_for_frame();
    // Input passed on during the wait may have ended the run, in which case no further frame is
    // run.
    if (keeps_running(runtime)) {
        runtime.frame();
    }
    return keeps_running(runtime);
}

Steps::Problem run_steps(Runtime& runtime, const CommandLine& line, std::istream& file) {
    // Steps get `next_frame` to call, so that they can let frames pass and learn from its result
    // when the run is over.
    Steps steps(runtime, line.working_dir, [&] { return next_frame(runtime); });
    std::string text;
    // Lines count from 1, so a bad third line of demo.txt is reported as "demo.txt:3: bad step".
    // An ended run leaves the remaining lines unread.
    for (int number = 1; keeps_running(runtime) && std::getline(file, text); ++number) {
        if (const Steps::Problem problem = steps.run(text)) {
            return line.steps_file.filename().string() + ":" + std::to_string(number) + ": bad step '" +
                   text + "': " + *problem;
        }
    }
    return {};
}

fs::path executable_dir() {
    std::error_code ignored;
    // On failure the link reads as an empty path, and so does its parent.
    return fs::read_symlink("/proc/self/exe", ignored).parent_path();
}

int run_engine(const Program& program, const CommandLine& line, std::ifstream& steps) {
    // Done before the engine starts, so that an interrupt during a slow start is remembered and
    // acted on after the first frame.
    catch_interrupts();
    // Declared before the runtime, and so destroyed after it, because the runtime holds a
    // reference to it. It is null when no display could be made, which ends in `cannot_start`.
    const std::unique_ptr<Platform> platform =
        line.headless ? std::make_unique<HeadlessPlatform>() : program.make_display(line.display);
    const std::unique_ptr<Runtime> runtime =
        platform ? Runtime::start(*platform, {program.project_dir, line.user_dir, executable_dir()})
                 : nullptr;
    if (!runtime) {
        return cannot_start;
    }
    runtime->frame();
    // The stream is open just when a steps file was given, as `run_program` has turned away one it
    // can't read.
    if (!steps.is_open()) {
        while (next_frame(*runtime)) {
        }
    } else if (const Steps::Problem problem = run_steps(*runtime, line, steps)) {
        return refuse(program, *problem);
    }
    // When the steps run out before anything has set an exit code, the run counts as a success.
    return runtime->exit_code().value_or(EXIT_SUCCESS);
}

} // namespace

int run_program(const Program& program, std::span<const std::string> arguments) {
    const CommandLine line = parse(arguments);
    if (!line.problem.empty()) {
        return refuse(program, line.problem);
    }
    if (line.help) {
        std::cout << "usage: " << program.name << " " << usage << "\n\n" << options_help << '\n';
        Steps::print_help(std::cout);
        return EXIT_SUCCESS;
    }
    std::ifstream steps(line.steps_file);
    // Opening a folder for reading can succeed on Linux, so the state of the stream alone doesn't
    // tell.
    if (!line.steps_file.empty() && (!steps || fs::is_directory(line.steps_file))) {
        return refuse(program, "can't read the steps file '" + line.steps_file.string() + "'");
    }
    // Taken before the engine starts, so that a folder that can't be had is a bad option like any other.
    if (!line.user_dir.empty() && !host::set_user_dir(line.user_dir)) {
        return refuse(program, "can't make the user folder '" + line.user_dir.string() + "'");
    }
    return run_engine(program, line, steps);
}

} // namespace host
