// A program that a test runs beside itself, such as a second editor.
#pragma once

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <utility>

namespace wh::test {

/// A shell command that runs beside the test, and never outlives it.
class Process {
public:
    explicit Process(const std::string& command) {
        const std::string line = "exec " + command;
        id_ = fork();
        if (id_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            execl("/bin/sh", "sh", "-c", line.c_str(), nullptr);
            _exit(EXIT_FAILURE);
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;
    ~Process() {
        if (id_ > 0) {
            stop(SIGTERM);
        }
    }

    /// Sends the signal, and returns the exit status; -1 if the signal killed it.
    int stop(int signal) {
        kill(id_, signal);
        return wait();
    }
    /// Waits for it to end by itself, and returns the exit status as `stop` does.
    int wait() {
        int status = 0;
        waitpid(std::exchange(id_, 0), &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    pid_t id_ = 0;
};

} // namespace wh::test
