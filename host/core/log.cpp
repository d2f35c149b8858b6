/*
 * Sends lines of output, errors and warnings either to a live LogCapture or to the standard
 * streams. Each kind is a Log constant that pairs a list inside LogCapture with a prefix and a
 * stream, and the print and log functions go through its write. Captures form a chain from
 * `innermost` outward through `outer_`. One mutex guards that chain and the captured lines.
 */
#include "core/log.hpp"

#include "core/text.hpp"

#include <godot_cpp/core/error_macros.hpp>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace host {
namespace {

std::mutex log_mutex;
LogCapture* innermost = nullptr;

// Copied under the lock, as other threads may be adding lines; the caller then reads its copy
// without it.
std::vector<std::string> snapshot(const std::vector<std::string>& lines) {
    const std::scoped_lock lock(log_mutex);
    return lines;
}

} // namespace

struct Log {
    std::vector<std::string> LogCapture::*captured;
    const char* prefix;
    bool is_problem;

    static const Log output, error_text, errors, warnings;

    /// A capture takes the line alone; the stream also gets the place it came from, if it has one.
    void write(const std::string& line, const std::string& place = {}) const {
        const std::scoped_lock lock(log_mutex);
        if (innermost) {
            (innermost->*captured).push_back(line);
            return;
        }
        std::FILE* stream = is_problem ? stderr : stdout;
        std::fprintf(stream, "%s%s\n", prefix, line.c_str());
        if (!place.empty()) {
            std::fprintf(stream, "   at: %s\n", place.c_str());
        }
        // An abort need not flush the streams, so each line is pushed out at once.
        std::fflush(stream);
    }
};

// As static members of Log, these share its friend access to the private lists of LogCapture.
const Log Log::output{&LogCapture::printed_, "", false};
const Log Log::error_text{&LogCapture::errors_, "", true};
const Log Log::errors{&LogCapture::errors_, "ERROR: ", true};
const Log Log::warnings{&LogCapture::warnings_, "WARNING: ", true};

namespace {

std::string place(const char* function, const char* file, int line) {
    return std::string(function) + " (" + file + ":" + std::to_string(line) + ")";
}

} // namespace

LogCapture::LogCapture() {
    const std::scoped_lock lock(log_mutex);
    outer_ = std::exchange(innermost, this);
}

LogCapture::~LogCapture() {
    const std::scoped_lock lock(log_mutex);
    LogCapture** link = &innermost;
    // Captures may end in any order: if the outer of two goes first, the walk passes the inner one
    // and links it to whatever lay beyond.
    while (*link != this) {
        link = &(*link)->outer_;
    }
    *link = outer_;
}

std::vector<std::string> LogCapture::printed() const {
    return snapshot(printed_);
}

std::vector<std::string> LogCapture::errors() const {
    return snapshot(errors_);
}

std::vector<std::string> LogCapture::warnings() const {
    return snapshot(warnings_);
}

void LogCapture::clear() {
    const std::scoped_lock lock(log_mutex);
    printed_.clear();
    errors_.clear();
    warnings_.clear();
}

void print_line(const std::string& utf8) {
    Log::output.write(utf8);
}

void print_error_line(const std::string& utf8) {
    Log::error_text.write(utf8);
}

} // namespace host

namespace godot::internal {

void log_error(const char* utf8, const char* function, const char* file, int line) {
    host::Log::errors.write(utf8, host::place(function, file, line));
}

void log_error(const String& message, const char* function, const char* file, int line) {
    host::Log::errors.write(host::to_utf8(message), host::place(function, file, line));
}

void log_warning(const char* utf8) {
    host::Log::warnings.write(utf8);
}

void log_warning(const String& message) {
    host::Log::warnings.write(host::to_utf8(message));
}

void crash(const char* utf8) {
    // Goes round the mutex and any capture, so the message shows even during a capture and can't
    // wait on a locked log.
    std::fprintf(stderr, "FATAL: %s\n", utf8);
    std::abort();
}

} // namespace godot::internal
