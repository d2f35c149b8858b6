// The engine's output and error log. They go to standard output and standard error unless a test captures
// them.
#pragma once

#include <string>
#include <vector>

namespace host {

/// Collects, in UTF-8, what any thread prints or reports while it lives. Of nested captures the innermost
/// gets it.
class LogCapture {
public:
    LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture();

    std::vector<std::string> printed() const;
    std::vector<std::string> errors() const;
    std::vector<std::string> warnings() const;
    void clear();

private:
    friend struct Log;

    LogCapture* outer_;
    std::vector<std::string> printed_;
    std::vector<std::string> errors_;
    std::vector<std::string> warnings_;
};

/// One line of the engine's output.
void print_line(const std::string& utf8);
/// One line of its error stream, as it is; a capture counts it among the errors.
void print_error_line(const std::string& utf8);

} // namespace host
